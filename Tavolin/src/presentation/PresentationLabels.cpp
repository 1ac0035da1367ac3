/*
 * Maps model enumerators to English display text, with one overload per enumeration so that
 * callers can write label(value) for any of them. Each switch lists its cases without a default
 * and ends in an empty string. The overload for a link source builds on the one for part kinds,
 * then adds a number, or uses a path when the kind is unknown.
 */
#include <Tavolin/presentation/PresentationLabels.hpp>

namespace Tavolin {

using namespace PresentationModel;

// The text can't be derived from the enumerator's name: creator reads "Author" and lastModifiedBy
// reads "Last saved by".
std::string label(DocumentProperties::Field field) {
    using enum DocumentProperties::Field;
    switch (field) {
        case title:
            return "Title";
        case subject:
            return "Subject";
        case creator:
            return "Author";
        case lastModifiedBy:
            return "Last saved by";
        case keywords:
            return "Keywords";
        case comments:
            return "Comments";
        case category:
            return "Category";
        case revision:
            return "Revision";
        case company:
            return "Company";
        case manager:
            return "Manager";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer; the
    // caller then gets an empty string rather than an error.
    return {};
}

std::string label(PackageWeight::Category category) {
    using enum PackageWeight::Category;
    switch (category) {
        case pictures:
            return "Pictures";
        case audioAndVideo:
            return "Audio and video";
        case embeddedFonts:
            return "Embedded fonts";
        case embeddedObjects:
            return "Embedded objects";
        case slides:
            return "Slides";
        case layoutsAndMasters:
            return "Layouts and masters";
        case notes:
            return "Notes";
        case themes:
            return "Themes";
        case charts:
            return "Charts";
        case diagrams:
            return "SmartArt";
        case structure:
            return "Package structure";
        case other:
            return "Other parts";
    }
    return {};
}

// These words also serve as the stem of a link source's label, which may put a number after them,
// so they have to read well in front of one.
std::string label(PresentationPartKind kind) {
    using enum PresentationPartKind;
    switch (kind) {
        case slide:
            return "Slide";
        case slideLayout:
            return "Layout";
        case slideMaster:
            return "Slide Master";
        case notesSlide:
            return "Notes";
        case notesMaster:
            return "Notes Master";
        case handoutMaster:
            return "Handout Master";
        case presentation:
            return "Presentation defaults";
        case diagram:
            return "SmartArt Diagram";
        case chart:
            return "Chart";
        case theme:
            return "Shape and text box defaults";
    }
    return {};
}

std::string label(ExternalLink::Kind kind) {
    using enum ExternalLink::Kind;
    switch (kind) {
        case hyperlink:
            return "Hyperlink";
        case image:
            return "Linked image";
        case oleObject:
            return "Linked object";
        case package:
            return "Linked workbook or file";
        case media:
            return "Linked audio or video";
        case other:
            return "Other reference";
    }
    return {};
}

std::string label(EmbeddedFont::Style style) {
    using enum EmbeddedFont::Style;
    switch (style) {
        case regular:
            return "Regular";
        case bold:
            return "Bold";
        case italic:
            return "Italic";
        case boldItalic:
            return "Bold Italic";
    }
    return {};
}

// A slide with ordinal 3 reads "Slide 3", and without an ordinal just "Slide". When the part kind
// is unknown the path stands in for it, and an empty path means the link belongs to the package as
// a whole.
std::string label(const LinkSource& source) {
    if (!source.part) return source.partPath.empty() ? "The package itself" : std::string(source.partPath);
    std::string text = label(*source.part);
    // The presentation part is one of a kind, so a number would only confuse.
    if (*source.part != PresentationPartKind::presentation && source.ordinal)
        text += " " + std::to_string(*source.ordinal);
    return text;
}

}  // namespace Tavolin
