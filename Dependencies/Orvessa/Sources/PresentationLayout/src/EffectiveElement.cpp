// One element in its effective form: placeholder matching in layout and
// master, then geometry, adjustments, effects, frame, rotation, flips, fill,
// outline, text, picture, table cells and group members, in that order.
#include <functional>

#include <SlideCore/Element.hpp>

#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout {

using PresentationModel::LayoutHorizontalTextOverflow;
using SlideCore::Element;
using SlideCore::Fill;

namespace {

constexpr double emuPerPoint = 12700;

std::string placeholderIndex(const InheritanceXML& ph) {
    const std::string* index = ph.attr("idx");
    return index ? *index : "0";
}

std::string placeholderType(const InheritanceXML& ph) {
    const std::string* type = ph.attr("type");
    if (!type) return "obj";
    return *type == "ctrTitle" ? "title" : *type;
}

// The typed element of a layout or master shape, by the identifier it was read under.
const Element* sourceModel(const std::string* id, const std::unordered_map<std::string, const Element*>& models) {
    const auto found = id ? models.find(*id) : models.end();
    return found == models.end() ? nullptr : found->second;
}

std::optional<SlideCore::Rect> frameOf(const std::vector<const InheritanceXML*>& transforms) {
    const InheritanceXML* offset = nullptr;
    const InheritanceXML* extent = nullptr;
    for (const InheritanceXML* transform : transforms) {
        if (const InheritanceXML* found = transform->child("off")) offset = found;
        if (const InheritanceXML* found = transform->child("ext")) extent = found;
    }
    if (!offset || !extent) return std::nullopt;
    const auto x = offset->number("x");
    const auto y = offset->number("y");
    const auto cx = extent->number("cx");
    const auto cy = extent->number("cy");
    if (!x || !y || !cx || !cy) return std::nullopt;
    return SlideCore::Rect{*x / emuPerPoint, *y / emuPerPoint, *cx / emuPerPoint, *cy / emuPerPoint};
}

}  // namespace

const InheritanceXML* InheritanceResolver::match(const InheritanceXML* placeholder, const InheritanceXML* root,
                                                 bool byIndex, const std::string& id) {
    if (!placeholder || !root) return nullptr;
    auto index = placeholderIndexes.find(root);
    if (index == placeholderIndexes.end()) {
        // Only the shape tree's direct children are candidates, never members of groups.
        shapeIndexes.root(*root);
        PlaceholderIndex built;
        for (const InheritanceXML* shape : root->shapes()) {
            const InheritanceXML* candidate = shape->placeholder();
            if (!candidate) continue;
            for (Candidates* entry :
                 {&built.byIndex[placeholderIndex(*candidate)], &built.byType[placeholderType(*candidate)]}) {
                if (entry->count++ == 0) entry->first = shape;
            }
        }
        index = placeholderIndexes.emplace(root, std::move(built)).first;
    }
    const auto& table = byIndex ? index->second.byIndex : index->second.byType;
    const auto found = table.find(byIndex ? placeholderIndex(*placeholder) : placeholderType(*placeholder));
    if (found == table.end()) return nullptr;
    if (found->second.count > 1) {
        warn("layout.placeholderAmbiguous", "プレースホルダーの継承元が複数あります。曖昧な値は継承しません。", id);
        return nullptr;
    }
    return found->second.first;
}

Element InheritanceResolver::effective(Element element, const InheritanceXML* raw, const InheritanceXML* layout,
                                       const InheritanceXML* master, const std::optional<std::string>& part) {
    const std::string id = element.id.str();
    const InheritanceXML* rawPlaceholder = raw ? raw->placeholder() : nullptr;
    const InheritanceXML* layoutShape = match(rawPlaceholder, layout, true, id);
    const InheritanceXML* masterShape =
        match(layoutShape ? layoutShape->placeholder() : rawPlaceholder, master, false, id);
    InheritanceChain chain = InheritanceChain::of(raw, layoutShape, masterShape, id);
    chain.layoutModel = sourceModel(shapeIndexes.identifier(layoutShape), layoutModels);
    chain.masterModel = sourceModel(shapeIndexes.identifier(masterShape), masterModels);

    inheritGeometry(element, chain);
    if (!element.effects) {
        const Element* fromLayout = chain.layoutModel;
        const Element* fromMaster = chain.masterModel;
        if (fromLayout && fromLayout->effects) {
            element.effects = fromLayout->effects;
        } else if (fromMaster && fromMaster->effects) {
            element.effects = fromMaster->effects;
        }
    }
    if (rawPlaceholder && layout && !chain.layoutShape) {
        warn("layout.placeholderMissing", "同じidxのレイアウト・プレースホルダーがありません。", chain.id);
    }
    inheritPosition(element, chain);
    fills().inherit(element, chain);
    if (auto formatting = lines().inherit(element, chain)) {
        lineFormatting.insert_or_assign(chain.id, std::move(*formatting));
    }

    if (element.text) {
        std::optional<std::string> kind;
        if (const InheritanceXML* ph = chain.layoutShape ? chain.layoutShape->placeholder() : rawPlaceholder) {
            const std::string* type = ph->attr("type");
            kind = type ? *type : "obj";
        }
        element.text = text().resolve(std::move(*element.text), chain, master, kind);
        textOverflows.insert_or_assign(chain.id, projectTextOverflow(chain.stated({"txBody", "bodyPr"}), chain.id,
                                                                     LayoutHorizontalTextOverflow::overflow));
    }
    if (element.kind == Element::Kind::image) projectImagePlacement(raw, chain.id, part);
    if (element.table) projectTableCells(*element.table, raw, chain.id);

    if (element.kind == Element::Kind::group) {
        const ShapeIndex* members = raw ? &shapeIndexes.group(*raw) : nullptr;
        for (Element& member : element.children) {
            const auto found = members ? members->find(member.id.str()) : ShapeIndex::const_iterator{};
            const InheritanceXML* memberRaw = members && found != members->end() ? found->second : nullptr;
            member = effective(std::move(member), memberRaw, nullptr, master, part);
        }
    }
    return element;
}

void InheritanceResolver::inheritGeometry(Element& element, const InheritanceChain& chain) {
    const auto presetOf = [](const InheritanceXML* member) { return childPath(member, {"spPr", "prstGeom"}); };
    std::optional<std::string> nearestPreset;
    for (auto member = chain.members.rbegin(); member != chain.members.rend() && !nearestPreset; ++member) {
        const InheritanceXML* preset = presetOf(*member);
        if (const std::string* name = preset ? preset->attr("prst") : nullptr) nearestPreset = *name;
    }

    // The element's own geometry stays; otherwise the nearest member stating a
    // geometry decides, a layout or master custom geometry coming from the typed read.
    if (!element.geometry && !element.customGeometry) {
        for (auto member = chain.members.rbegin(); member != chain.members.rend(); ++member) {
            const InheritanceXML* preset = presetOf(*member);
            if (!preset && !childPath(*member, {"spPr", "custGeom"})) continue;
            if (const std::string* name = preset ? preset->attr("prst") : nullptr) nearestPreset = *name;
            const Element* source = chain.modelOf(*member);
            if (*member != chain.own && !(preset && preset->attr("prst"))) {
                element.customGeometry = source ? source->customGeometry : std::nullopt;
            }
            break;
        }
    }
    if (!element.geometry && nearestPreset) element.geometry = SlideCore::ShapeGeometry(*nearestPreset);

    // Adjustments of the nearest preset when it is the element's, never merged across members.
    for (auto member = chain.members.rbegin(); member != chain.members.rend(); ++member) {
        const InheritanceXML* preset = presetOf(*member);
        if (!preset) continue;
        const std::string* name = preset->attr("prst");
        const bool same = element.geometry ? (name && element.geometry->preset.str() == *name) : !name;
        if (!same) break;
        std::vector<SlideCore::GeometryGuide> guides;
        if (const InheritanceXML* list = preset->child("avLst")) {
            for (const InheritanceXML* guide : list->named("gd")) {
                const std::string* guideName = guide->attr("name");
                const std::string* formula = guide->attr("fmla");
                guides.push_back({guideName ? *guideName : "", formula ? *formula : ""});
            }
        }
        presetAdjustments.insert_or_assign(chain.id, std::move(guides));
        break;
    }
}

void InheritanceResolver::inheritPosition(Element& element, const InheritanceChain& chain) {
    std::vector<const InheritanceXML*> transforms;
    for (const InheritanceXML* member : chain.members) {
        if (const InheritanceXML* transform = member->transform()) transforms.push_back(transform);
    }
    if (!element.frame) element.frame = frameOf(transforms);
    const InheritanceXML* own = chain.own ? chain.own->transform() : nullptr;
    if (!(own && own->attr("rot")) && element.rotation == 0) {
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            if (const auto rotation = (*transform)->number("rot")) {
                element.rotation = *rotation / 60000;
                break;
            }
        }
    }
    for (const auto& [name, flag] :
         {std::pair{"flipH", &element.flipHorizontal}, std::pair{"flipV", &element.flipVertical}}) {
        if ((own && own->attr(name)) || *flag) continue;
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            if (const auto value = (*transform)->boolean(name)) {
                *flag = *value;
                break;
            }
        }
    }
}

void InheritanceResolver::projectTableCells(SlideCore::Table& table, const InheritanceXML* raw, const std::string& id) {
    const InheritanceXML* xml = raw ? childPath(raw, {"graphic", "graphicData", "tbl"}) : nullptr;
    if (!xml) return;
    const auto rows = xml->named("tr");
    for (std::size_t r = 0; r < table.rows.size() && r < rows.size(); ++r) {
        const auto cells = rows[r]->named("tc");
        auto& modelRow = table.rows[r];
        for (std::size_t c = 0; c < modelRow.size() && c < cells.size(); ++c) {
            const std::string key = id + "/" + std::to_string(r) + "/" + std::to_string(c);
            std::vector<const InheritanceXML*> nodes;
            if (const InheritanceXML* body = childPath(cells[c], {"txBody", "bodyPr"})) nodes.push_back(body);
            const InheritanceXML* properties = cells[c]->child("tcPr");
            if (properties) nodes.push_back(properties);
            textOverflows.insert_or_assign(key, projectTextOverflow(nodes, key, LayoutHorizontalTextOverflow::clip));
            const std::string* anchor = properties ? properties->attr("anchor") : nullptr;
            if (!anchor) continue;
            if (const auto alignment = Platform::fromString<SlideCore::VerticalAlignment>(*anchor)) {
                modelRow[c].text.verticalAlignment = *alignment;
            } else {
                warn("layout.tableAnchor", "表セルの縦配置 " + *anchor + " は未対応です。", id);
            }
        }
    }
}

}  // namespace Orvessa::PresentationLayout
