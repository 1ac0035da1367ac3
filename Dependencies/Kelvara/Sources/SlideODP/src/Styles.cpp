#include <SlideODP/Styles.hpp>

#include <array>
#include <cmath>
#include <set>
#include <utility>

#include <Platform/Numbers.hpp>
#include <SlideCore/SlideError.hpp>

#include "ODFNamespaces.hpp"

namespace SlideODP {

using SlideCore::MarkupNode;
using SlideCore::SlideError;

namespace {

struct LengthUnit {
    std::string_view suffix;
    double points;
};

// Tried in this order; the first suffix the text ends with is the unit.
constexpr std::array<LengthUnit, 5> lengthUnits = {{
    {"cm", 28.346456692913385},
    {"mm", 2.834645669291339},
    {"in", 72},
    {"pt", 1},
    {"pc", 12},
}};

// The attributes of every "-properties" child of a style, later ones winning.
ODPStyleIndex::Properties flattened(const MarkupNode& styleElement) {
    ODPStyleIndex::Properties result;
    for (const MarkupNode::Pointer& child : styleElement.children()) {
        if (child->namespaceURI() != ODFNS::style || !child->name().ends_with("-properties")) continue;
        for (const auto& [key, value] : child->attributes) result[key] = value;
    }
    return result;
}

void apply(ODPResolvedStyle& result, const ODPStyleIndex::Properties& properties, const ODPStyleOrigin& origin) {
    for (const auto& [key, value] : properties) {
        result.properties[key] = value;
        result.origins[key] = origin;
    }
}

}  // namespace

double ODF::length(std::string_view text) {
    for (const LengthUnit& unit : lengthUnits) {
        if (!text.ends_with(unit.suffix)) continue;
        if (const auto number = Platform::parseDouble(text.substr(0, text.size() - unit.suffix.size()))) {
            const double points = *number * unit.points;
            if (std::isfinite(points)) return points;
        }
        break;
    }
    if (text == "0") return 0;
    throw SlideError::corruptedPackage("不正または未対応のODF長さ: " + std::string(text));
}

std::optional<std::string> odf(const MarkupNode& node, std::string_view ns, std::string_view localName) {
    return node.attr(ODFNS::key(ns, localName));
}

std::vector<MarkupNode::Pointer> children(const MarkupNode& node, std::string_view ns, std::string_view localName) {
    std::vector<MarkupNode::Pointer> result;
    for (MarkupNode::Pointer& child : node.children()) {
        if (child->namespaceURI() == ns && child->name() == localName) result.push_back(std::move(child));
    }
    return result;
}

ODPStyleIndex::ODPStyleIndex(const MarkupNode& content, const MarkupNode& styles,
                             const SlideCore::PackageLimits& limits)
    : inheritanceLimit_(limits.maxXMLDepth) {
    for (const auto& [root, part] : {std::pair{&styles, stylesPart}, std::pair{&content, contentPart}}) {
        for (const MarkupNode::Pointer& container : root->children()) {
            if (container->namespaceURI() != ODFNS::office) continue;
            if (container->name() == "automatic-styles") indexContainer(*container, part, true);
            if (container->name() == "styles") indexContainer(*container, part, false);
        }
    }
    indexMasters(styles);
    // Refuse broken chains now, as the page parser would meet them.
    for (const auto& [key, record] : named_) {
        (void)resolve(record.name, record.family, contentPart, std::nullopt, {});
    }
}

void ODPStyleIndex::indexContainer(const MarkupNode& container, const std::string& part, bool automaticContainer) {
    for (const MarkupNode::Pointer& element : container.children()) {
        if (element->namespaceURI() != ODFNS::style) continue;
        const std::optional<std::string> name = odf(*element, ODFNS::style, "name");
        if (element->name() == "page-layout") {
            if (!name) continue;
            if (!layouts_.emplace(*name, flattened(*element)).second) {
                throw SlideError::corruptedPackage("重複page-layout: " + *name);
            }
            continue;
        }
        const bool isDefault = element->name() == "default-style";
        if (!isDefault && element->name() != "style") continue;
        const std::optional<std::string> family = odf(*element, ODFNS::style, "family");
        if (!family) continue;
        const std::string styleName = name.value_or("");
        const auto kind = isDefault            ? ODPStyleOrigin::Kind::defaultStyle
                          : automaticContainer ? ODPStyleOrigin::Kind::automatic
                                               : ODPStyleOrigin::Kind::named;
        Record record{styleName, *family, odf(*element, ODFNS::style, "parent-style-name"), flattened(*element),
                      ODPStyleOrigin{kind, part, styleName.empty() ? std::nullopt : std::optional(styleName)}};
        switch (kind) {
            case ODPStyleOrigin::Kind::named:
                if (styleName.empty() ||
                    !named_.emplace(std::tuple("", *family, styleName), std::move(record)).second) {
                    throw SlideError::corruptedPackage("重複named style");
                }
                break;
            case ODPStyleOrigin::Kind::defaultStyle:
                if (!defaults_.emplace(*family, std::move(record)).second) {
                    throw SlideError::corruptedPackage("重複default style");
                }
                break;
            default:
                if (styleName.empty() ||
                    !automatic_.emplace(std::tuple(part, *family, styleName), std::move(record)).second) {
                    throw SlideError::corruptedPackage("重複automatic style");
                }
                break;
        }
    }
}

void ODPStyleIndex::indexMasters(const MarkupNode& styles) {
    const auto containers = children(styles, ODFNS::office, "master-styles");
    if (containers.empty()) return;
    for (const MarkupNode::Pointer& master : children(*containers.front(), ODFNS::style, "master-page")) {
        const std::optional<std::string> name = odf(*master, ODFNS::style, "name");
        if (!name || masters_.contains(*name)) throw SlideError::corruptedPackage("不正または重複master-page");
        masters_.emplace(
            *name, Master{odf(*master, ODFNS::draw, "style-name"), odf(*master, ODFNS::style, "page-layout-name")});
    }
}

const ODPStyleIndex::Record* ODPStyleIndex::find(
    const std::map<std::tuple<std::string, std::string, std::string>, Record>& map, std::string_view a,
    std::string_view b, std::string_view c) const {
    const auto found = map.find(std::tuple(std::string(a), std::string(b), std::string(c)));
    return found == map.end() ? nullptr : &found->second;
}

const ODPStyleIndex::Record* ODPStyleIndex::automaticOrNamed(std::string_view part, std::string_view family,
                                                             std::string_view name) const {
    if (const Record* automatic = find(automatic_, part, family, name)) return automatic;
    return find(named_, "", family, name);
}

// The style and its named ancestors, nearest first.
ODPStyleIndex::Chain ODPStyleIndex::chain(const Record& start, std::string_view family,
                                          ODPResolvedStyle& result) const {
    Chain chain;
    std::set<std::tuple<std::string, ODPStyleOrigin::Kind, std::string, std::string>> visited;
    const Record* current = &start;
    while (true) {
        if (!visited.emplace(current->origin.part, current->origin.kind, current->family, current->name).second) {
            throw SlideError::corruptedPackage("ODP styleの循環: " + current->name);
        }
        if (static_cast<std::int64_t>(chain.size()) >= inheritanceLimit_) {
            throw SlideError::limitExceeded("ODP style継承の深さ");
        }
        chain.push_back(current);
        if (!current->parent) return chain;
        const Record* parent = find(named_, "", family, *current->parent);
        if (!parent) {
            result.unresolved.push_back("parent:" + std::string(family) + ":" + *current->parent);
            return chain;
        }
        current = parent;
    }
}

ODPResolvedStyle ODPStyleIndex::resolve(const std::optional<std::string>& name, std::string_view family,
                                        std::string_view part, const std::optional<std::string>& masterPage,
                                        const Properties& directProperties) const {
    ODPResolvedStyle result;
    if (const auto found = defaults_.find(std::string(family)); found != defaults_.end()) {
        apply(result, found->second.properties, found->second.origin);
    }
    if (masterPage && family == "drawing-page") {
        const auto master = masters_.find(*masterPage);
        if (master == masters_.end()) {
            result.unresolved.push_back("master:" + *masterPage);
        } else if (const std::optional<std::string>& styleName = master->second.style) {
            const Record* style = automaticOrNamed(stylesPart, family, *styleName);
            if (!style) {
                result.unresolved.push_back("master-style:" + *styleName);
            } else {
                const Chain records = chain(*style, family, result);
                const ODPStyleOrigin origin{ODPStyleOrigin::Kind::master, stylesPart, *masterPage};
                for (auto record = records.rbegin(); record != records.rend(); ++record) {
                    apply(result, (*record)->properties, origin);
                }
            }
        }
    }
    if (name) {
        if (const Record* style = automaticOrNamed(part, family, *name)) {
            const Chain records = chain(*style, family, result);
            for (auto record = records.rbegin(); record != records.rend(); ++record) {
                apply(result, (*record)->properties, (*record)->origin);
            }
        } else {
            result.unresolved.push_back("style:" + std::string(family) + ":" + *name);
        }
    }
    apply(result, directProperties, ODPStyleOrigin{ODPStyleOrigin::Kind::direct, std::string(part), std::nullopt});
    return result;
}

SlideCore::Size ODPStyleIndex::pageSize(const std::optional<std::string>& master) const {
    const auto unresolvable = [] {
        return SlideError::corruptedPackage("ODPのmaster/page-layout寸法が解決できません");
    };
    if (!master) throw unresolvable();
    const auto found = masters_.find(*master);
    if (found == masters_.end() || !found->second.layout) throw unresolvable();
    const auto layout = layouts_.find(*found->second.layout);
    if (layout == layouts_.end()) throw unresolvable();
    const auto width = layout->second.find(ODFNS::key(ODFNS::fo, "page-width"));
    const auto height = layout->second.find(ODFNS::key(ODFNS::fo, "page-height"));
    if (width == layout->second.end() || height == layout->second.end()) throw unresolvable();
    const double widthPoints = ODF::length(width->second);
    const double heightPoints = ODF::length(height->second);
    if (!(widthPoints > 0 && heightPoints > 0)) throw SlideError::corruptedPackage("不正なODPページ寸法");
    return SlideCore::Size{widthPoints, heightPoints};
}

ODPStyleIndex::Properties ODPStyleIndex::direct(const std::optional<std::string>& name, std::string_view family,
                                                std::string_view part) const {
    if (!name) return {};
    const Record* record = find(automatic_, part, family, *name);
    return record ? record->properties : Properties{};
}

SlideCore::JSONValue encodeJSON(const ODPStyleOrigin& origin) {
    SlideCore::JSONValue json = SlideCore::JSONValue::object();
    json["kind"] = SlideCore::encodeJSON(origin.kind);
    json["part"] = origin.part;
    if (origin.name) json["name"] = *origin.name;
    return json;
}

SlideCore::JSONValue encodeJSON(const ODPResolvedStyle& style) {
    SlideCore::JSONValue json = SlideCore::JSONValue::object();
    SlideCore::JSONValue properties = SlideCore::JSONValue::object();
    for (const auto& [key, value] : style.properties) properties[key] = value;
    SlideCore::JSONValue origins = SlideCore::JSONValue::object();
    for (const auto& [key, origin] : style.origins) origins[key] = encodeJSON(origin);
    SlideCore::JSONValue unresolved = SlideCore::JSONValue::array();
    for (const std::string& entry : style.unresolved) unresolved.push_back(entry);
    json["properties"] = std::move(properties);
    json["origins"] = std::move(origins);
    json["unresolved"] = std::move(unresolved);
    return json;
}

}  // namespace SlideODP

namespace SlideCore {

template <>
SlideODP::ODPStyleOrigin decodeJSON<SlideODP::ODPStyleOrigin>(const JSONValue& json) {
    if (!json.is_object()) throw DecodingError(std::string("expected an object, found ") + json.type_name());
    SlideODP::ODPStyleOrigin origin;
    origin.kind = decodeMember<SlideODP::ODPStyleOrigin::Kind>(json, "kind");
    origin.part = Platform::JSON::decodeString(Platform::JSON::member(json, "part"));
    if (const JSONValue* name = Platform::JSON::optionalMember(json, "name")) {
        origin.name = Platform::JSON::decodeString(*name);
    }
    return origin;
}

template <>
SlideODP::ODPResolvedStyle decodeJSON<SlideODP::ODPResolvedStyle>(const JSONValue& json) {
    if (!json.is_object()) throw DecodingError(std::string("expected an object, found ") + json.type_name());
    SlideODP::ODPResolvedStyle style;
    const auto objectMember = [&](std::string_view name) -> const JSONValue& {
        const JSONValue& member = Platform::JSON::member(json, name);
        if (!member.is_object()) throw DecodingError("\"" + std::string(name) + "\" is not an object");
        return member;
    };
    for (const auto& [key, value] : objectMember("properties").items()) {
        style.properties[key] = Platform::JSON::decodeString(value);
    }
    for (const auto& [key, value] : objectMember("origins").items()) {
        style.origins[key] = decodeJSON<SlideODP::ODPStyleOrigin>(value);
    }
    const JSONValue& unresolved = Platform::JSON::member(json, "unresolved");
    if (!unresolved.is_array()) throw DecodingError("\"unresolved\" is not an array");
    for (const JSONValue& entry : unresolved) style.unresolved.push_back(Platform::JSON::decodeString(entry));
    return style;
}

}  // namespace SlideCore
