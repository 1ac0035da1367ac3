#pragma once
// Writes small but well-formed presentation packages from a description in code.
//
//   PresentationBuilder deck;                       // one master, two layouts, no slides
//   deck.masters[0].theme.omittedColors = {"hlink", "folHlink"};
//   deck.slides.push_back({.layout = 2, .shapes = {Shape::placeholder("title", {Run{.text = "Hi", .latin =
//   "Arial"}})}}); deck.embeddedFonts.push_back({.typeface = "Inter", .faces = {{.style = "regular"}}}); Bytes bytes =
//   deck.build();
//
// Parts are numbered as an office suite numbers them: slideMasterN, slideLayoutN (across the deck, in master
// order), slideN, notesSlideN, themeN (one per master unless shared, then the notes master's), fontN.fntdata.
// Relationship ids are "rId1".. in the order of each relationships part. For anything the description cannot
// express, `overrides` replaces (or adds) a part's text and `removed` drops a part after generation.
#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace PresentationTestSupport {

using OOXMLTestSupport::Bytes;

inline constexpr const char* presentationMainType =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
inline constexpr const char* templateMainType =
    "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml";
inline constexpr const char* macroPresentationMainType =
    "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml";

// One role of a font scheme; an empty typeface is written as typeface="".
struct FontSetSpec {
    std::string latin;
    std::string ea;
    std::string cs;
    std::vector<std::pair<std::string, std::string>> supplemental;  // script tag, typeface
};

struct ThemeSpec {
    std::string name = "Office Theme";
    std::string colorSchemeName = "Office";
    // Slot element name ("dk1", "accent1", "folHlink", ...) to six hex digits; unset slots get the default palette.
    std::map<std::string, std::string> colors;
    std::set<std::string> omittedColors;  // slot element names left out of the colour scheme
    bool hasColorScheme = true;
    std::string fontSchemeName = "Office";
    FontSetSpec major{"Calibri Light", "", "", {}};
    FontSetSpec minor{"Calibri", "", "", {}};
    bool hasFontScheme = true;
};

// One text run. Unset properties are not written.
struct RunSpec {
    std::string text;
    std::optional<std::string> latin;
    std::optional<std::string> ea;
    std::optional<std::string> cs;
    std::optional<std::string> sym;
    std::optional<std::string> lang;
    std::optional<std::string> altLang;
    std::optional<std::string> color;        // srgbClr value
    std::optional<std::string> schemeColor;  // schemeClr value
    std::optional<std::string> hyperlink;    // external target of an a:hlinkClick
};

struct ParagraphSpec {
    std::vector<RunSpec> runs;
    std::optional<int> level;            // a:pPr lvl
    std::optional<std::string> endLang;  // a:endParaRPr lang
};

struct ShapeSpec {
    std::string name = "Shape";
    std::optional<std::string> placeholderType;  // p:ph type; with neither this nor an index the shape is a text box
    std::optional<int> placeholderIndex;         // p:ph idx
    bool isPlaceholder = false;                  // writes p:ph even without type and index
    std::vector<ParagraphSpec> paragraphs;

    static ShapeSpec placeholder(std::string type, std::vector<RunSpec> runs, std::optional<int> index = {});
    static ShapeSpec textBox(std::vector<RunSpec> runs);
};

// A picture: embedded (data in ppt/media) unless it has a link target, which makes it an external linked picture.
struct PictureSpec {
    std::optional<std::string> linkTarget;
    std::string data = "picture-bytes";
    std::string extension = "png";
};

struct ChartSpec {
    std::vector<RunSpec> titleRuns{{.text = "Chart title"}};
};

struct DiagramSpec {
    std::vector<RunSpec> runs{{.text = "Diagram text"}};
    bool writesDrawing = false;  // also a drawing part (drawingN.xml) holding the same text
};

// A relationship added as it is; `type` is the whole type text.
struct RelationshipSpec {
    std::string type;
    std::string target;
    bool external = false;
};

struct SlideSpec {
    int layout = 1;  // layout number across the deck, from 1; 0 writes no layout relationship
    std::vector<ShapeSpec> shapes;
    std::vector<PictureSpec> pictures;
    std::vector<ChartSpec> charts;
    std::vector<DiagramSpec> diagrams;
    std::string rawShapes;  // XML appended to the shape tree as written (tables, groups, AlternateContent)
    bool hidden = false;
    std::optional<std::string> show;              // the root's show attribute as written; overrides hidden
    std::optional<std::vector<RunSpec>> notes;    // a notes slide with one body paragraph
    std::vector<RelationshipSpec> relationships;  // added after the slide's own relationships
};

struct LayoutSpec {
    std::string name;
    std::optional<std::string> type;  // p:sldLayout type
    std::vector<ShapeSpec> shapes;
};

struct MasterSpec {
    std::optional<std::string> name;  // p:cSld name
    std::optional<std::string> preserve;
    ThemeSpec theme;
    std::optional<int> sharesThemeOf;  // index (from 0) of an earlier master whose theme part this one uses
    std::vector<LayoutSpec> layouts{{"Title Slide", "title", {}}, {"Title and Content", "obj", {}}};
    std::vector<int> alsoListsLayouts;  // layout numbers of earlier masters that this master names as well
    std::vector<ShapeSpec> shapes;
};

// One face of an embedded font; by default its data part exists.
struct FontFaceSpec {
    std::string style = "regular";  // regular, bold, italic, boldItalic
    std::string data = "font-bytes";
    bool writesPart = true;          // false: the relationship names a part that is not in the package
    bool writesRelationship = true;  // false: the r:id names no relationship
};

struct EmbeddedFontSpec {
    std::string typeface;
    std::vector<FontFaceSpec> faces{FontFaceSpec{}};
};

class PresentationBuilder {
public:
    // The main part's content type and path; a template uses templateMainType.
    std::string mainContentType = presentationMainType;
    std::string mainPartPath = "ppt/presentation.xml";

    std::vector<MasterSpec> masters{MasterSpec{}};
    std::vector<SlideSpec> slides;
    std::vector<EmbeddedFontSpec> embeddedFonts;
    bool hasHandoutMaster = false;  // ppt/handoutMasters/handoutMaster1.xml with a theme of its own
    // docProps/core.xml and docProps/app.xml: qualified element name ("dc:title", "Company") to text.
    // A part is left out when its optional is empty.
    std::optional<std::map<std::string, std::string>> coreProperties = std::map<std::string, std::string>{};
    std::optional<std::map<std::string, std::string>> appProperties = std::map<std::string, std::string>{};
    bool hasThumbnail = false;
    std::vector<RelationshipSpec> packageRelationships;  // added to "_rels/.rels" after the generated ones

    std::map<std::string, std::string> overrides;  // part path to its whole text, replacing or adding
    std::set<std::string> removed;                 // part paths left out

    // Every part in the order it is written, after overrides and removals.
    std::vector<std::pair<std::string, std::string>> parts() const;
    // The package, each part deflated.
    Bytes build() const;
    // The package builder holding the parts, for byte-level tweaks.
    OOXMLTestSupport::PackageBuilder packageBuilder() const;
    // Writes build() to a file and returns its path.
    std::filesystem::path writeTo(const std::filesystem::path& path) const;
};

// The text of a theme part.
std::string themeXML(const ThemeSpec& theme);

// XML text escaping for element content and double-quoted attribute values.
std::string escapeXML(const std::string& text);

}  // namespace PresentationTestSupport
