// One element in its effective form: its chain assembled by placeholder
// matching in layout and master, then geometry, adjustments, effects, frame,
// rotation, flips, fill, outline, text, picture, table cells and group
// members, in that order.
#include <functional>

#include <SlideCore/Element.hpp>

#include "InheritanceResolver.hpp"
#include "InheritedGeometry.hpp"
#include "InheritedPlacement.hpp"

namespace Orvessa::PresentationLayout {

using PresentationModel::LayoutHorizontalTextOverflow;
using SlideCore::Element;

namespace {

// The typed element of a layout or master shape, by the identifier it was read under.
const Element* sourceModel(const std::string* id, const std::unordered_map<std::string, const Element*>& models) {
    // A null identifier takes the same path as an unknown one, so callers can pass the lookup
    // result of an unmatched shape directly.
    const auto found = id ? models.find(*id) : models.end();
    return found == models.end() ? nullptr : found->second;
}

// Effects the element lacks come from the layout placeholder's typed read, else the master's.
void inheritEffects(Element& element, const InheritanceChain& chain) {
    // Effects are taken whole from one source. An element with its own effects keeps them
    // unmerged, and the master is consulted only when the layout model has none.
    if (element.effects) return;
    if (chain.layoutModel && chain.layoutModel->effects) {
        element.effects = chain.layoutModel->effects;
    } else if (chain.masterModel && chain.masterModel->effects) {
        element.effects = chain.masterModel->effects;
    }
}

}  // namespace

// Matches the element's placeholder to a layout shape and then a master shape. The master search
// starts from the placeholder of the matched layout shape, and falls back to the element's own
// placeholder when the layout gave no match.
InheritanceChain InheritanceResolver::chainOf(const InheritanceXML* raw, const InheritanceXML* layout,
                                              const InheritanceXML* master, const std::string& id) {
    const InheritanceXML* rawPlaceholder = raw ? raw->placeholder() : nullptr;
    const InheritanceXML* layoutShape = placeholders.inLayout(rawPlaceholder, layout, id, notices);
    const InheritanceXML* masterShape =
        placeholders.inMaster(layoutShape ? layoutShape->placeholder() : rawPlaceholder, master, id, notices);
    // Without a layout there is nothing to miss, so group members, which are resolved with a null
    // layout, do not trigger this warning.
    if (rawPlaceholder && layout && !layoutShape) {
        warn("layout.placeholderMissing", "同じidxのレイアウト・プレースホルダーがありません。", id);
    }
    InheritanceChain chain = InheritanceChain::of(raw, layoutShape, masterShape, id);
    chain.layoutModel = sourceModel(shapeIndexes.identifier(layoutShape), layoutModels);
    chain.masterModel = sourceModel(shapeIndexes.identifier(masterShape), masterModels);
    return chain;
}

// Takes the element by value, fills in what it inherits and returns it. Side results such as
// preset adjustments, line formatting and text overflow go into maps keyed by the chain's id, and
// a second result for the same id replaces the first.
Element InheritanceResolver::effective(Element element, const InheritanceXML* raw, const InheritanceXML* layout,
                                       const InheritanceXML* master, const std::optional<std::string>& part) {
    const InheritanceChain chain = chainOf(raw, layout, master, element.id.str());
    if (auto adjustments = inheritGeometry(element, chain)) {
        presetAdjustments.insert_or_assign(chain.id, std::move(*adjustments));
    }
    inheritEffects(element, chain);
    inheritPlacement(element, chain);
    fills().inherit(element, chain);
    if (auto formatting = lines().inherit(element, chain)) {
        lineFormatting.insert_or_assign(chain.id, std::move(*formatting));
    }
    if (element.text) {
        // The text list follows the layout placeholder's type, else the element's own.
        std::optional<std::string> kind;
        // A matched layout shape decides the kind even if the element states another type. A
        // placeholder without a type counts as "obj"; with no placeholder at all the kind stays
        // empty.
        const InheritanceXML* typed = chain.layoutShape ? chain.layoutShape : raw;
        if (const InheritanceXML* ph = typed ? typed->placeholder() : nullptr) {
            const std::string* type = ph->attr("type");
            kind = type ? *type : "obj";
        }
        element.text = text().resolve(std::move(*element.text), chain, master, kind);
        // Shape text starts from overflow as its fallback, whereas table cells below start from
        // clip.
        textOverflows.insert_or_assign(chain.id, projectTextOverflow(chain.stated({"txBody", "bodyPr"}), chain.id,
                                                                     LayoutHorizontalTextOverflow::overflow));
    }
    if (element.kind == Element::Kind::image) projectImagePlacement(raw, chain.id, part);
    if (element.table) projectTableCells(*element.table, raw, chain.id);

    if (element.kind == Element::Kind::group) {
        const ShapeIndex* members = raw ? &shapeIndexes.group(*raw) : nullptr;
        // Members are resolved recursively with the same master and part but no layout. A member
        // whose id is not in the group's index is still resolved, with null XML.
        for (Element& member : element.children) {
            // The default-constructed iterator only fills the branch without an index; the check
            // on members below keeps it from being compared or dereferenced.
            const auto found = members ? members->find(member.id.str()) : ShapeIndex::const_iterator{};
            const InheritanceXML* memberRaw = members && found != members->end() ? found->second : nullptr;
            member = effective(std::move(member), memberRaw, nullptr, master, part);
        }
    }
    return element;
}

// Pairs model rows and cells with XML rows and cells by position and stops at the shorter side, so
// surplus cells keep what they already have.
void InheritanceResolver::projectTableCells(SlideCore::Table& table, const InheritanceXML* raw, const std::string& id) {
    const InheritanceXML* xml = raw ? childPath(raw, {"graphic", "graphicData", "tbl"}) : nullptr;
    if (!xml) return;
    const auto rows = xml->named("tr");
    for (std::size_t r = 0; r < table.rows.size() && r < rows.size(); ++r) {
        const auto cells = rows[r]->named("tc");
        auto& modelRow = table.rows[r];
        for (std::size_t c = 0; c < modelRow.size() && c < cells.size(); ++c) {
            // Cells are keyed by table id, zero-based row and column: the third cell of the first
            // row in table 7 is "7/0/2".
            const std::string key = id + "/" + std::to_string(r) + "/" + std::to_string(c);
            std::vector<const InheritanceXML*> nodes;
            if (const InheritanceXML* body = childPath(cells[c], {"txBody", "bodyPr"})) nodes.push_back(body);
            const InheritanceXML* properties = cells[c]->child("tcPr");
            if (properties) nodes.push_back(properties);
            textOverflows.insert_or_assign(key, projectTextOverflow(nodes, key, LayoutHorizontalTextOverflow::clip));
            const std::string* anchor = properties ? properties->attr("anchor") : nullptr;
            // A cell without an anchor keeps the vertical alignment it was read with.
            if (!anchor) continue;
            if (const auto alignment = Platform::fromString<SlideCore::VerticalAlignment>(*anchor)) {
                modelRow[c].text.verticalAlignment = *alignment;
            } else {
                // Reported under the table's id rather than the cell key, and the alignment is
                // left as it was.
                warn("layout.tableAnchor", "表セルの縦配置 " + *anchor + " は未対応です。", id);
            }
        }
    }
}

}  // namespace Orvessa::PresentationLayout
