// The editing operations: each checks the identities around its edit, runs the
// closure on a copy and commits the copy in one assignment as its last step,
// so a failure of any kind leaves the caller's value as it was.
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <Platform/Tasks.hpp>

#include <SlideCore/Element.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/Slide.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {
namespace {

// Top-level elements have depth 0; one below this is refused.
constexpr std::size_t maxElementDepth = 128;

/// Rules 2 and 3 for one slide's tree. An explicit stack, not recursion: the
/// tree's depth is what is being checked. The last top-level element is
/// visited first and each subtree before its earlier siblings, so of two
/// elements sharing an id the later one in that walk is the one refused.
void validateElementIdentities(const std::vector<Element>& elements) {
    std::unordered_set<CanonicalText> seen;
    std::vector<std::pair<const Element*, std::size_t>> stack;
    for (const Element& element : elements) stack.emplace_back(&element, 0);
    while (!stack.empty()) {
        const auto [element, depth] = stack.back();
        stack.pop_back();
        Platform::checkCancellation();
        if (depth > maxElementDepth) throw SlideError::invalidModel("要素の階層が深すぎます");
        if (element->id.empty() || !seen.insert(element->id).second) {
            throw SlideError::invalidModel("空または重複した要素ID");
        }
        for (const Element& child : element->children) stack.emplace_back(&child, depth + 1);
    }
}

/// Appends to `path` the indices leading to the first element with this id:
/// an element is tested before its children, an earlier sibling's subtree
/// before a later sibling. Runs only after a check has bounded the depth.
bool appendElementPath(const CanonicalText& id, const std::vector<Element>& elements, std::vector<std::size_t>& path) {
    for (std::size_t index = 0; index < elements.size(); ++index) {
        path.push_back(index);
        if (elements[index].id == id || appendElementPath(id, elements[index].children, path)) return true;
        path.pop_back();
    }
    return false;
}

/// The index in the top-level list, then among that element's children, and
/// so on down to the element; absent when no element has the id.
std::optional<std::vector<std::size_t>> elementPath(const CanonicalText& id, const std::vector<Element>& elements) {
    std::vector<std::size_t> path;
    if (!appendElementPath(id, elements, path)) return std::nullopt;
    return path;
}

/// Runs the edit on the element at the end of a path found in this same list.
void editElementValue(std::vector<Element>& elements, const std::vector<std::size_t>& path,
                      const std::function<void(Element&)>& edit) {
    std::vector<Element>* list = &elements;
    for (std::size_t step = 0; step + 1 < path.size(); ++step) list = &(*list)[path[step]].children;
    Element& element = (*list)[path.back()];
    const CanonicalText id = element.id;
    edit(element);
    if (element.id != id) throw SlideError::invalidModel("編集中の要素IDは変更できません");
}

}  // namespace

void Presentation::validateIdentities() const {
    std::unordered_set<CanonicalText> seen;
    for (const Slide& slide : slides) {
        Platform::checkCancellation();
        if (slide.id.empty() || !seen.insert(slide.id).second) {
            throw SlideError::invalidModel("空または重複したスライドID");
        }
        validateElementIdentities(slide.elements);
    }
}

void Presentation::editSlideCopy(std::string_view id, const std::function<void(Slide&)>& edit) {
    validateIdentities();
    const CanonicalText wanted(id);
    std::size_t index = 0;
    while (index < slides.size() && slides[index].id != wanted) ++index;
    if (index == slides.size()) throw SlideError::slideNotFound(std::string(id));

    Slide copy = slides[index];
    edit(copy);
    if (copy.id != wanted) throw SlideError::invalidModel("編集中のスライドIDは変更できません");
    // The other slides are untouched and this id is unchanged, so the slide
    // ids still hold; only this slide's tree needs checking again.
    validateElementIdentities(copy.elements);
    Platform::checkCancellation();
    slides[index] = std::move(copy);
}

void Slide::editElementCopy(std::string_view elementID, const std::function<void(Element&)>& edit) {
    validateElementIdentities(elements);
    const auto path = elementPath(CanonicalText(elementID), elements);
    if (!path) throw SlideError::elementNotFound(std::string(elementID));

    std::vector<Element> edited = elements;
    editElementValue(edited, *path, edit);
    // The edit may have added children or changed other ids below the element.
    validateElementIdentities(edited);
    Platform::checkCancellation();
    elements = std::move(edited);
}

void Element::editTextCopy(const std::function<void(TextBody&)>& edit) {
    Platform::checkCancellation();
    if (kind != Kind::shape || !text) throw SlideError::invalidModel("この要素には編集できるshapeの文字がありません");
    TextBody copy = *text;
    edit(copy);
    Platform::checkCancellation();
    text = std::move(copy);
}

}  // namespace SlideCore
