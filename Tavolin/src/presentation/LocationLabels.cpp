/*
 * Names places in a presentation: the part a location lies in and the kind of text run concerned.
 * Wording with a number in it goes through fillIn, which puts values into the markers of a key.
 */
#include <Tavolin/presentation/LocationLabels.hpp>

namespace Tavolin {

using namespace PresentationModel;

// Values replace markers from left to right. For "Slide %lld" and "3" the marker is found at 6, so
// "Slide " and "3" are appended and from becomes 10, leaving an empty tail.
std::string fillIn(std::string_view key, std::initializer_list<std::string_view> values) {
    constexpr std::string_view marker = "%lld";
    std::string result;
    auto value = values.begin();
    std::size_t from = 0;
    // Ends when either markers or values run out: spare markers stay in the text and spare values
    // are ignored. Only the key is searched, so a marker inside an inserted value is left alone.
    for (std::size_t at = key.find(marker); at != std::string_view::npos && value != values.end();
         at = key.find(marker, from)) {
        result.append(key.substr(from, at - from)).append(*value++);
        from = at + marker.size();
    }
    result.append(key.substr(from));
    return result;
}

std::string partLabel(const PresentationLocation& location) {
    // A named string, because fillIn takes views and the text must live until the call ends. The
    // ordinal is used as it is, without adding one; labels such as "Notes master" leave it out.
    const std::string number = std::to_string(location.ordinal);
    switch (location.part) {
        case PresentationPartKind::slide:
            return fillIn("Slide %lld", {number});
        case PresentationPartKind::slideLayout:
            return fillIn("Layout %lld", {number});
        case PresentationPartKind::slideMaster:
            return fillIn("Master %lld", {number});
        case PresentationPartKind::notesSlide:
            return fillIn("Notes for slide %lld", {number});
        case PresentationPartKind::notesMaster:
            return "Notes master";
        case PresentationPartKind::handoutMaster:
            return "Handout master";
        case PresentationPartKind::presentation:
            return "Presentation defaults";
        case PresentationPartKind::diagram:
            return fillIn("Diagram %lld", {number});
        case PresentationPartKind::chart:
            return fillIn("Chart %lld", {number});
        case PresentationPartKind::theme:
            return fillIn("Shape defaults (theme %lld)", {number});
    }
    return {};
}

std::string label(RunPropertySite site) {
    switch (site) {
        case RunPropertySite::run:
            return "Text run";
        case RunPropertySite::defaultRun:
            return "Default for new text";
        case RunPropertySite::endParagraph:
            return "End of paragraph";
    }
    return {};
}

}  // namespace Tavolin
