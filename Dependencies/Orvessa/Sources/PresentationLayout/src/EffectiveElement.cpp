// One element in its effective form: placeholder matching in layout and
// master, then geometry, adjustments, effects, frame, rotation, flips, fill,
// outline, text, picture, table cells and group members, in that order.
#include <cmath>
#include <functional>

#include <SlideCore/Element.hpp>

#include "InheritanceResolver.hpp"

namespace Orvessa::PresentationLayout {

using PresentationModel::LayoutHorizontalTextOverflow;
using SlideCore::Element;
using SlideCore::Fill;
using SlideCore::Stroke;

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

const InheritanceXML* childPath(const InheritanceXML* node, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (!node) return nullptr;
        node = node->child(name);
    }
    return node;
}

const Element* sourceModel(const std::string* id, const std::vector<Element>& elements) {
    if (!id) return nullptr;
    for (const Element& element : elements) {
        if (element.id.str() == *id) return &element;
        if (const Element* found = sourceModel(id, element.children)) return found;
    }
    return nullptr;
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

// The stroke the element's own ln states on its own, as the reader would have read it.
std::optional<Stroke> ownSimpleStroke(const InheritanceXML& line) {
    if (line.child("noFill")) return std::nullopt;
    Stroke stroke{.color =
                      InheritanceResolver::baseColor(line.child("solidFill")).value_or(SlideCore::Color::theme("tx1"))};
    stroke.width = line.number("w").value_or(emuPerPoint) / emuPerPoint;
    const InheritanceXML* dash = line.child("prstDash");
    const std::string* dashName = dash ? dash->attr("val") : nullptr;
    stroke.dash =
        dashName ? SlideCore::fromString<Stroke::Dash>(*dashName).value_or(Stroke::Dash::solid) : Stroke::Dash::solid;
    for (const auto& [name, arrow] :
         {std::pair{"headEnd", &stroke.startArrow}, std::pair{"tailEnd", &stroke.endArrow}}) {
        const InheritanceXML* end = line.child(name);
        const std::string* type = end ? end->attr("type") : nullptr;
        *arrow = type ? SlideCore::fromString<SlideCore::Arrowhead>(*type).value_or(SlideCore::Arrowhead::none)
                      : SlideCore::Arrowhead::none;
    }
    return stroke;
}

}  // namespace

const InheritanceXML* InheritanceResolver::match(const InheritanceXML* placeholder, const InheritanceXML* root,
                                                 bool byIndex, const std::string& id) {
    if (!placeholder || !root) return nullptr;
    const InheritanceXML* found = nullptr;
    int matches = 0;
    for (const InheritanceXML* shape : root->shapes()) {
        const InheritanceXML* candidate = shape->placeholder();
        if (!candidate) continue;
        const bool qualifies = byIndex ? placeholderIndex(*candidate) == placeholderIndex(*placeholder)
                                       : placeholderType(*candidate) == placeholderType(*placeholder);
        if (!qualifies) continue;
        found = shape;
        ++matches;
    }
    if (matches > 1) {
        warn("layout.placeholderAmbiguous", "プレースホルダーの継承元が複数あります。曖昧な値は継承しません。", id);
        return nullptr;
    }
    return found;
}

Element InheritanceResolver::effective(Element element, const InheritanceXML* raw, const InheritanceXML* layout,
                                       const InheritanceXML* master, const std::optional<std::string>& part) {
    const std::string id = element.id.str();
    const InheritanceXML* rawPlaceholder = raw ? raw->placeholder() : nullptr;
    const InheritanceXML* layoutShape = match(rawPlaceholder, layout, true, id);
    const InheritanceXML* masterShape =
        match(layoutShape ? layoutShape->placeholder() : rawPlaceholder, master, false, id);
    InheritanceChain chain;
    for (const InheritanceXML* member : {masterShape, layoutShape, raw}) {
        if (member) chain.push_back(member);
    }
    const auto properties = [](const InheritanceXML* member) { return member->child("spPr"); };
    const auto presetOf = [&](const InheritanceXML* member) { return childPath(properties(member), {"prstGeom"}); };

    // Geometry: the element's own, else the nearest preset or layout/master custom geometry.
    std::optional<std::string> nearestPreset;
    for (auto member = chain.rbegin(); member != chain.rend() && !nearestPreset; ++member) {
        const InheritanceXML* preset = presetOf(*member);
        if (const std::string* name = preset ? preset->attr("prst") : nullptr) nearestPreset = *name;
    }
    if (!element.geometry && element.customGeometry) {
        if (nearestPreset) element.geometry = SlideCore::ShapeGeometry(*nearestPreset);
    } else if (!element.geometry) {
        bool decided = false;
        for (auto member = chain.rbegin(); member != chain.rend() && !decided; ++member) {
            const InheritanceXML* preset = presetOf(*member);
            if (!preset && !childPath(properties(*member), {"custGeom"})) continue;
            decided = true;
            if (const std::string* name = preset ? preset->attr("prst") : nullptr) {
                element.geometry = SlideCore::ShapeGeometry(*name);
                break;
            }
            const Element* source = nullptr;
            if (*member == layoutShape) source = sourceModel(layoutShape->shapeID(), layoutElements);
            if (*member == masterShape) source = sourceModel(masterShape->shapeID(), masterElements);
            if (*member != raw) element.customGeometry = source ? source->customGeometry : std::nullopt;
            if (nearestPreset) element.geometry = SlideCore::ShapeGeometry(*nearestPreset);
        }
        if (!decided && nearestPreset) element.geometry = SlideCore::ShapeGeometry(*nearestPreset);
    }

    // Preset adjustments, never merged across members.
    for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
        const InheritanceXML* preset = presetOf(*member);
        if (!preset) continue;
        const std::string* name = preset->attr("prst");
        const bool same = element.geometry ? (name && element.geometry->preset.str() == *name) : !name;
        if (same) {
            std::vector<SlideCore::GeometryGuide> guides;
            if (const InheritanceXML* list = preset->child("avLst")) {
                for (const InheritanceXML* guide : list->named("gd")) {
                    const std::string* guideName = guide->attr("name");
                    const std::string* formula = guide->attr("fmla");
                    guides.push_back({guideName ? *guideName : "", formula ? *formula : ""});
                }
            }
            presetAdjustments.insert_or_assign(id, std::move(guides));
        }
        break;
    }

    if (!element.effects) {
        const Element* fromLayout = layoutShape ? sourceModel(layoutShape->shapeID(), layoutElements) : nullptr;
        const Element* fromMaster = masterShape ? sourceModel(masterShape->shapeID(), masterElements) : nullptr;
        if (fromLayout && fromLayout->effects) {
            element.effects = fromLayout->effects;
        } else if (fromMaster && fromMaster->effects) {
            element.effects = fromMaster->effects;
        }
    }

    if (rawPlaceholder && layout && !layoutShape) {
        warn("layout.placeholderMissing", "同じidxのレイアウト・プレースホルダーがありません。", id);
    }

    // Position: nearest offset and extent, rotation and flips unless the element states them.
    std::vector<const InheritanceXML*> transforms;
    for (const InheritanceXML* member : chain) {
        if (const InheritanceXML* transform = member->transform()) transforms.push_back(transform);
    }
    if (!element.frame) element.frame = frameOf(transforms);
    const InheritanceXML* ownTransform = raw ? raw->transform() : nullptr;
    if (!(ownTransform && ownTransform->attr("rot")) && !(element.rotation != 0 || std::isnan(element.rotation))) {
        element.rotation = 0;
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            if (const auto rotation = (*transform)->number("rot")) {
                element.rotation = *rotation / 60000;
                break;
            }
        }
    }
    for (const auto& [name, flag] :
         {std::pair{"flipH", &element.flipHorizontal}, std::pair{"flipV", &element.flipVertical}}) {
        if ((ownTransform && ownTransform->attr(name)) || *flag) continue;
        for (auto transform = transforms.rbegin(); transform != transforms.rend(); ++transform) {
            if (const auto value = (*transform)->boolean(name)) {
                *flag = *value;
                break;
            }
        }
    }

    // Fill: refilled from the nearest stating member unless the reader's fill is its own.
    const InheritanceXML* fillSource = nullptr;
    for (auto member = chain.rbegin(); member != chain.rend() && !fillSource; ++member) {
        if (hasFill(properties(*member)) || childPath(*member, {"style", "fillRef"})) fillSource = *member;
    }
    std::optional<Fill> ownFill;
    if (const InheritanceXML* own = raw ? properties(raw) : nullptr) {
        if (own->child("noFill")) {
            ownFill = Fill::none();
        } else if (auto colour = baseColor(own->child("solidFill"))) {
            ownFill = Fill::solid(std::move(*colour));
        }
    }
    if ((!element.fill || (fillSource && fillSource == raw && element.fill == ownFill)) && fillSource) {
        element.fill = shapeFill(*fillSource, id);
    }

    // Outline.
    const InheritanceXML* ownLine = raw ? childPath(raw, {"spPr", "ln"}) : nullptr;
    const std::optional<Stroke> ownStroke = ownLine ? ownSimpleStroke(*ownLine) : std::nullopt;
    if (!element.stroke || (ownLine && ownStroke == element.stroke)) {
        element.stroke = inheritedStroke(chain, id);
    } else {
        std::vector<const InheritanceXML*> lines;
        for (const InheritanceXML* member : chain) {
            if (const InheritanceXML* line = childPath(member, {"spPr", "ln"})) lines.push_back(line);
        }
        diagnoseLine(lines, id);
    }

    // Text and its overflow.
    std::optional<std::string> kind;
    if (const InheritanceXML* ph = layoutShape ? layoutShape->placeholder() : rawPlaceholder) {
        const std::string* type = ph->attr("type");
        kind = type ? *type : "obj";
    }
    if (element.text) {
        element.text = effectiveText(std::move(*element.text), chain, master, kind, id);
        std::vector<const InheritanceXML*> bodies;
        for (const InheritanceXML* member : chain) {
            if (const InheritanceXML* body = childPath(member, {"txBody", "bodyPr"})) bodies.push_back(body);
        }
        textOverflows.insert_or_assign(id, projectTextOverflow(bodies, id, LayoutHorizontalTextOverflow::overflow));
    }

    if (element.kind == Element::Kind::image) projectImagePlacement(raw, id, part);

    // Table cells: their overflow and vertical anchor.
    const InheritanceXML* table = raw ? childPath(raw, {"graphic", "graphicData", "tbl"}) : nullptr;
    if (element.table && table) {
        const auto rows = table->named("tr");
        for (std::size_t r = 0; r < element.table->rows.size() && r < rows.size(); ++r) {
            const auto cells = rows[r]->named("tc");
            auto& modelRow = element.table->rows[r];
            for (std::size_t c = 0; c < modelRow.size() && c < cells.size(); ++c) {
                const std::string key = id + "/" + std::to_string(r) + "/" + std::to_string(c);
                std::vector<const InheritanceXML*> nodes;
                if (const InheritanceXML* body = childPath(cells[c], {"txBody", "bodyPr"})) nodes.push_back(body);
                const InheritanceXML* cellProperties = cells[c]->child("tcPr");
                if (cellProperties) nodes.push_back(cellProperties);
                textOverflows.insert_or_assign(key,
                                               projectTextOverflow(nodes, key, LayoutHorizontalTextOverflow::clip));
                const std::string* anchor = cellProperties ? cellProperties->attr("anchor") : nullptr;
                if (!anchor) continue;
                if (const auto alignment = SlideCore::fromString<SlideCore::VerticalAlignment>(*anchor)) {
                    modelRow[c].text.verticalAlignment = *alignment;
                } else {
                    warn("layout.tableAnchor", "表セルの縦配置 " + *anchor + " は未対応です。", id);
                }
            }
        }
    }

    if (element.kind == Element::Kind::group) {
        std::vector<const InheritanceXML*> members;
        if (raw) {
            for (const auto& member : raw->children) members.push_back(&member);
        }
        for (Element& member : element.children) {
            const InheritanceXML* memberRaw = find(member.id.str(), members);
            member = effective(std::move(member), memberRaw, nullptr, master, part);
        }
    }
    return element;
}

}  // namespace Orvessa::PresentationLayout
