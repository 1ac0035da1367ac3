#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <fstream>
#include <stdexcept>

namespace PresentationTestSupport {
namespace {

constexpr const char* nsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* nsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* nsP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr const char* nsC = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char* nsDgm = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
using OOXMLTestSupport::officeRel;
const std::string packageRel = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/";
const std::string pmlType = "application/vnd.openxmlformats-officedocument.presentationml.";
const std::string dmlType = "application/vnd.openxmlformats-officedocument.drawingml.";
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string attr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + escapeXML(value) + "\"";
}

std::string rootNamespaces() {
    return attr("xmlns:a", nsA) + attr("xmlns:r", nsR) + attr("xmlns:p", nsP);
}

// One relationships part being filled; ids are rId1, rId2, ... in order.
class Relationships {
public:
    std::string add(const std::string& type, const std::string& target, bool external = false) {
        const std::string id = "rId" + std::to_string(lines_.size() + 1);
        lines_.push_back("<Relationship" + attr("Id", id) + attr("Type", type) + attr("Target", target) +
                         (external ? attr("TargetMode", "External") : std::string()) + "/>");
        return id;
    }
    bool empty() const { return lines_.empty(); }
    std::string xml() const {
        std::string text =
            declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (const auto& line : lines_) text += line;
        return text + "</Relationships>";
    }

private:
    std::vector<std::string> lines_;
};

std::string relsPathFor(const std::string& part) {
    const auto slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
}

// Collects parts and their content-type overrides.
struct Output {
    std::vector<std::pair<std::string, std::string>> parts;
    std::vector<std::pair<std::string, std::string>> types;

    void add(const std::string& path, std::string text, const std::string& contentType = {}) {
        parts.emplace_back(path, std::move(text));
        if (!contentType.empty()) types.emplace_back(path, contentType);
    }
    void addRels(const std::string& part, const Relationships& rels) {
        if (!rels.empty()) add(relsPathFor(part), rels.xml());
    }
};

std::string runPropertiesXML(const RunSpec& run, Relationships& rels) {
    std::string attributes;
    if (run.lang) attributes += attr("lang", *run.lang);
    if (run.altLang) attributes += attr("altLang", *run.altLang);
    std::string children;
    if (run.color)
        children += "<a:solidFill><a:srgbClr" + attr("val", *run.color) + "/></a:solidFill>";
    else if (run.schemeColor)
        children += "<a:solidFill><a:schemeClr" + attr("val", *run.schemeColor) + "/></a:solidFill>";
    if (run.latin) children += "<a:latin" + attr("typeface", *run.latin) + "/>";
    if (run.ea) children += "<a:ea" + attr("typeface", *run.ea) + "/>";
    if (run.cs) children += "<a:cs" + attr("typeface", *run.cs) + "/>";
    if (run.sym) children += "<a:sym" + attr("typeface", *run.sym) + "/>";
    if (run.hyperlink)
        children += "<a:hlinkClick" + attr("r:id", rels.add(officeRel + "hyperlink", *run.hyperlink, true)) + "/>";
    if (attributes.empty() && children.empty()) return {};
    if (children.empty()) return "<a:rPr" + attributes + "/>";
    return "<a:rPr" + attributes + ">" + children + "</a:rPr>";
}

std::string paragraphXML(const ParagraphSpec& paragraph, Relationships& rels) {
    std::string text = "<a:p>";
    if (paragraph.level) text += "<a:pPr" + attr("lvl", std::to_string(*paragraph.level)) + "/>";
    for (const auto& run : paragraph.runs)
        text += "<a:r>" + runPropertiesXML(run, rels) + "<a:t>" + escapeXML(run.text) + "</a:t></a:r>";
    if (paragraph.endLang) text += "<a:endParaRPr" + attr("lang", *paragraph.endLang) + "/>";
    return text + "</a:p>";
}

std::string textBodyXML(const std::string& prefix, const std::vector<ParagraphSpec>& paragraphs, Relationships& rels) {
    std::string text = "<" + prefix + ":txBody><a:bodyPr/><a:lstStyle/>";
    for (const auto& paragraph : paragraphs) text += paragraphXML(paragraph, rels);
    if (paragraphs.empty()) text += "<a:p/>";
    return text + "</" + prefix + ":txBody>";
}

std::string shapeXML(const ShapeSpec& shape, int id, Relationships& rels) {
    const bool placeholder = shape.isPlaceholder || shape.placeholderType || shape.placeholderIndex;
    std::string nvPr = "<p:nvPr/>";
    if (placeholder) {
        std::string ph = "<p:ph";
        if (shape.placeholderType) ph += attr("type", *shape.placeholderType);
        if (shape.placeholderIndex) ph += attr("idx", std::to_string(*shape.placeholderIndex));
        nvPr = "<p:nvPr>" + ph + "/></p:nvPr>";
    }
    return "<p:sp><p:nvSpPr><p:cNvPr" + attr("id", std::to_string(id)) + attr("name", shape.name) + "/>" +
           (placeholder ? "<p:cNvSpPr/>" : "<p:cNvSpPr txBox=\"1\"/>") + nvPr + "</p:nvSpPr><p:spPr/>" +
           textBodyXML("p", shape.paragraphs, rels) + "</p:sp>";
}

std::string graphicFrameXML(int id, const std::string& name, const std::string& uri, const std::string& content) {
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr" + attr("id", std::to_string(id)) + attr("name", name) +
           "/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"1000000\" cy=\"1000000\"/></p:xfrm><a:graphic>" +
           "<a:graphicData" + attr("uri", uri) + ">" + content + "</a:graphicData></a:graphic></p:graphicFrame>";
}

std::string spTree(const std::string& shapes) {
    return "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" +
           shapes + "</p:spTree>";
}

std::string shapesXML(const std::vector<ShapeSpec>& shapes, int& nextID, Relationships& rels) {
    std::string text;
    for (const auto& shape : shapes) text += shapeXML(shape, nextID++, rels);
    return text;
}

std::string colorValue(const std::string& slot, const ThemeSpec& theme) {
    if (const auto found = theme.colors.find(slot); found != theme.colors.end())
        return "<a:srgbClr" + attr("val", found->second) + "/>";
    static const std::map<std::string, std::string> palette = {
        {"dk1", "<a:sysClr val=\"windowText\" lastClr=\"000000\"/>"},
        {"lt1", "<a:sysClr val=\"window\" lastClr=\"FFFFFF\"/>"},
        {"dk2", "<a:srgbClr val=\"44546A\"/>"},
        {"lt2", "<a:srgbClr val=\"E7E6E6\"/>"},
        {"accent1", "<a:srgbClr val=\"4472C4\"/>"},
        {"accent2", "<a:srgbClr val=\"ED7D31\"/>"},
        {"accent3", "<a:srgbClr val=\"A5A5A5\"/>"},
        {"accent4", "<a:srgbClr val=\"FFC000\"/>"},
        {"accent5", "<a:srgbClr val=\"5B9BD5\"/>"},
        {"accent6", "<a:srgbClr val=\"70AD47\"/>"},
        {"hlink", "<a:srgbClr val=\"0563C1\"/>"},
        {"folHlink", "<a:srgbClr val=\"954F72\"/>"},
    };
    return palette.at(slot);
}

std::string fontSetXML(const std::string& element, const FontSetSpec& set) {
    std::string text = "<a:" + element + "><a:latin" + attr("typeface", set.latin) + "/><a:ea" +
                       attr("typeface", set.ea) + "/><a:cs" + attr("typeface", set.cs) + "/>";
    for (const auto& [script, typeface] : set.supplemental)
        text += "<a:font" + attr("script", script) + attr("typeface", typeface) + "/>";
    return text + "</a:" + element + ">";
}

struct DeckWriter {
    explicit DeckWriter(const PresentationBuilder& builder) : deck(builder) {}

    const PresentationBuilder& deck;
    Output out;
    Relationships presentationRels;
    std::vector<std::string> themePaths;   // by master
    std::vector<std::string> layoutPaths;  // by layout number - 1
    std::vector<std::string> slideIDs, masterIDs;
    std::vector<long long> masterNumbers;
    std::string notesMasterID;
    std::string handoutMasterID;
    int mediaCount = 0, chartCount = 0, diagramCount = 0, notesCount = 0;

    void writeThemes() {
        int themeCount = 0;
        for (std::size_t m = 0; m < deck.masters.size(); ++m) {
            const auto& master = deck.masters[m];
            if (master.sharesThemeOf) {
                const auto shared = static_cast<std::size_t>(*master.sharesThemeOf);
                if (shared >= m) throw std::invalid_argument("a master can only share the theme of an earlier master");
                themePaths.push_back(themePaths[shared]);
                continue;
            }
            const std::string path = "ppt/theme/theme" + std::to_string(++themeCount) + ".xml";
            out.add(path, themeXML(master.theme), "application/vnd.openxmlformats-officedocument.theme+xml");
            themePaths.push_back(path);
        }
    }

    void writeMasters() {
        long long nextMasterID = 2147483648LL;
        for (std::size_t m = 0; m < deck.masters.size(); ++m) {
            const auto& master = deck.masters[m];
            const std::string path = "ppt/slideMasters/slideMaster" + std::to_string(m + 1) + ".xml";
            masterIDs.push_back(presentationRels.add(officeRel + "slideMaster", path.substr(4)));
            masterNumbers.push_back(nextMasterID++);
            Relationships rels;
            std::string layoutList;
            auto listLayout = [&](const std::string& layoutPath) {
                const std::string id = rels.add(officeRel + "slideLayout", "../slideLayouts/" + layoutPath.substr(17));
                layoutList += "<p:sldLayoutId" + attr("id", std::to_string(nextMasterID++)) + attr("r:id", id) + "/>";
            };
            for (const auto& layout : master.layouts) {
                const std::string layoutPath =
                    "ppt/slideLayouts/slideLayout" + std::to_string(layoutPaths.size() + 1) + ".xml";
                layoutPaths.push_back(layoutPath);
                writeLayout(layout, layoutPath, path);
                listLayout(layoutPath);
            }
            for (int number : master.alsoListsLayouts) listLayout(layoutPaths.at(static_cast<std::size_t>(number - 1)));
            rels.add(officeRel + "theme", "../theme/" + themePaths[m].substr(10));
            int shapeID = 2;
            const std::string shapes = shapesXML(master.shapes, shapeID, rels);
            std::string root = "<p:sldMaster" + rootNamespaces() +
                               (master.preserve ? attr("preserve", *master.preserve) : std::string()) + ">";
            std::string cSld = master.name ? "<p:cSld" + attr("name", *master.name) + ">" : "<p:cSld>";
            out.add(
                path,
                declaration + root + cSld + spTree(shapes) +
                    "</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                    "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                    "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>" +
                    (layoutList.empty() ? std::string() : "<p:sldLayoutIdLst>" + layoutList + "</p:sldLayoutIdLst>") +
                    "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles></p:sldMaster>",
                pmlType + "slideMaster+xml");
            out.addRels(path, rels);
        }
    }

    void writeLayout(const LayoutSpec& layout, const std::string& path, const std::string& masterPath) {
        Relationships rels;
        rels.add(officeRel + "slideMaster", "../slideMasters/" + masterPath.substr(17));
        int shapeID = 2;
        const std::string shapes = shapesXML(layout.shapes, shapeID, rels);
        out.add(path,
                declaration + "<p:sldLayout" + rootNamespaces() + (layout.type ? attr("type", *layout.type) : "") +
                    " preserve=\"1\"><p:cSld" + attr("name", layout.name) + ">" + spTree(shapes) +
                    "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>",
                pmlType + "slideLayout+xml");
        out.addRels(path, rels);
    }

    std::string pictureXML(const PictureSpec& picture, int id, Relationships& rels) {
        std::string blip;
        if (picture.linkTarget) {
            blip = "<a:blip" + attr("r:link", rels.add(officeRel + "image", *picture.linkTarget, true)) + "/>";
        } else {
            const std::string media = "ppt/media/image" + std::to_string(++mediaCount) + "." + picture.extension;
            out.add(media, picture.data);
            blip = "<a:blip" + attr("r:embed", rels.add(officeRel + "image", "../media/" + media.substr(10))) + "/>";
        }
        return "<p:pic><p:nvPicPr><p:cNvPr" + attr("id", std::to_string(id)) + attr("name", "Picture") +
               "/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>" + blip +
               "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr/></p:pic>";
    }

    std::string chartXML(const ChartSpec& chart, int id, Relationships& rels) {
        const std::string path = "ppt/charts/chart" + std::to_string(++chartCount) + ".xml";
        Relationships chartRels;
        ParagraphSpec title{chart.titleRuns, {}, {}};
        out.add(path,
                declaration + "<c:chartSpace" + attr("xmlns:c", nsC) + attr("xmlns:a", nsA) + attr("xmlns:r", nsR) +
                    "><c:chart><c:title><c:tx><c:rich><a:bodyPr/>" + paragraphXML(title, chartRels) +
                    "</c:rich></c:tx></c:title><c:plotArea><c:layout/></c:plotArea></c:chart></c:chartSpace>",
                dmlType + "chart+xml");
        out.addRels(path, chartRels);
        const std::string rid = rels.add(officeRel + "chart", "../charts/" + path.substr(11));
        return graphicFrameXML(id, "Chart", nsC, "<c:chart" + attr("xmlns:c", nsC) + attr("r:id", rid) + "/>");
    }

    std::string diagramXML(const DiagramSpec& diagram, int id, Relationships& rels) {
        const std::string n = std::to_string(++diagramCount);
        Relationships dataRels;
        ParagraphSpec paragraph{diagram.runs, {}, {}};
        const std::string dgm = attr("xmlns:dgm", nsDgm) + attr("xmlns:a", nsA) + attr("xmlns:r", nsR);
        const std::string data = "ppt/diagrams/data" + n + ".xml";
        out.add(data,
                declaration + "<dgm:dataModel" + dgm + "><dgm:ptLst><dgm:pt modelId=\"1\" type=\"doc\"/>" +
                    "<dgm:pt modelId=\"2\"><dgm:prSet/><dgm:spPr/><dgm:t><a:bodyPr/><a:lstStyle/>" +
                    paragraphXML(paragraph, dataRels) + "</dgm:t></dgm:pt></dgm:ptLst></dgm:dataModel>",
                dmlType + "diagramData+xml");
        out.addRels(data, dataRels);
        struct DiagramPart {
            const char* file;
            const char* root;
            const char* type;
            const char* rel;
        };
        const DiagramPart diagramParts[] = {{"layout", "layoutDef", "diagramLayout+xml", "diagramLayout"},
                                            {"quickStyle", "styleDef", "diagramStyle+xml", "diagramQuickStyle"},
                                            {"colors", "colorsDef", "diagramColors+xml", "diagramColors"}};
        std::string ids = attr("r:dm", rels.add(officeRel + "diagramData", "../diagrams/data" + n + ".xml"));
        const char* idNames[] = {"r:lo", "r:qs", "r:cs"};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string file = std::string(diagramParts[i].file) + n + ".xml";
            out.add("ppt/diagrams/" + file, declaration + "<dgm:" + diagramParts[i].root + dgm + "/>",
                    dmlType + diagramParts[i].type);
            ids += attr(idNames[i], rels.add(officeRel + diagramParts[i].rel, "../diagrams/" + file));
        }
        if (diagram.writesDrawing) writeDiagramDrawing(n, paragraph, rels);
        return graphicFrameXML(id, "Diagram", nsDgm, "<dgm:relIds" + attr("xmlns:dgm", nsDgm) + ids + "/>");
    }

    void writeDiagramDrawing(const std::string& n, const ParagraphSpec& paragraph, Relationships& rels) {
        Relationships drawingRels;
        const std::string path = "ppt/diagrams/drawing" + n + ".xml";
        out.add(path,
                declaration + "<dsp:drawing" +
                    attr("xmlns:dsp", "http://schemas.microsoft.com/office/drawing/2008/diagram") +
                    attr("xmlns:a", nsA) + "><dsp:spTree><dsp:sp><dsp:txBody><a:bodyPr/>" +
                    paragraphXML(paragraph, drawingRels) + "</dsp:txBody></dsp:sp></dsp:spTree></dsp:drawing>",
                "application/vnd.ms-office.drawingml.diagramDrawing+xml");
        out.addRels(path, drawingRels);
        rels.add("http://schemas.microsoft.com/office/2007/relationships/diagramDrawing",
                 "../diagrams/drawing" + n + ".xml");
    }

    void writeSlides() {
        for (std::size_t s = 0; s < deck.slides.size(); ++s) {
            const auto& slide = deck.slides[s];
            const std::string name = "slide" + std::to_string(s + 1) + ".xml";
            const std::string path = "ppt/slides/" + name;
            slideIDs.push_back(presentationRels.add(officeRel + "slide", "slides/" + name));
            Relationships rels;
            if (slide.layout > 0)
                rels.add(officeRel + "slideLayout",
                         "../slideLayouts/" + layoutPaths.at(static_cast<std::size_t>(slide.layout - 1)).substr(17));
            if (slide.notes) writeNotes(*slide.notes, name, rels);
            int shapeID = 2;
            std::string shapes = shapesXML(slide.shapes, shapeID, rels) + slide.rawShapes;
            for (const auto& picture : slide.pictures) shapes += pictureXML(picture, shapeID++, rels);
            for (const auto& chart : slide.charts) shapes += chartXML(chart, shapeID++, rels);
            for (const auto& diagram : slide.diagrams) shapes += diagramXML(diagram, shapeID++, rels);
            for (const auto& extra : slide.relationships) rels.add(extra.type, extra.target, extra.external);
            const std::string show = slide.show ? attr("show", *slide.show) : slide.hidden ? " show=\"0\"" : "";
            out.add(path,
                    declaration + "<p:sld" + rootNamespaces() + show + "><p:cSld>" + spTree(shapes) +
                        "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>",
                    pmlType + "slide+xml");
            out.addRels(path, rels);
        }
    }

    void writeNotes(const std::vector<RunSpec>& runs, const std::string& slideName, Relationships& slideRels) {
        const std::string name = "notesSlide" + std::to_string(++notesCount) + ".xml";
        const std::string path = "ppt/notesSlides/" + name;
        slideRels.add(officeRel + "notesSlide", "../notesSlides/" + name);
        Relationships rels;
        rels.add(officeRel + "notesMaster", "../notesMasters/notesMaster1.xml");
        rels.add(officeRel + "slide", "../slides/" + slideName);
        ShapeSpec body = ShapeSpec::placeholder("body", runs, 1);
        body.name = "Notes Placeholder";
        int shapeID = 2;
        const std::string shapes = shapesXML({body}, shapeID, rels);
        out.add(path,
                declaration + "<p:notes" + rootNamespaces() + "><p:cSld>" + spTree(shapes) +
                    "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>",
                pmlType + "notesSlide+xml");
        out.addRels(path, rels);
    }

    void writeNotesMaster() {
        if (notesCount > 0) notesMasterID = writeMasterWithOwnTheme("notesMaster");
    }

    void writeHandoutMaster() {
        if (deck.hasHandoutMaster) handoutMasterID = writeMasterWithOwnTheme("handoutMaster");
    }

    // A notes or handout master ("notesMaster", "handoutMaster") with an empty shape tree and
    // a default theme of its own; returns the presentation's relationship id for it.
    std::string writeMasterWithOwnTheme(const std::string& element) {
        int themeCount = 0;
        for (const auto& part : out.parts) themeCount += part.first.rfind("ppt/theme/", 0) == 0;
        const std::string theme = "theme" + std::to_string(themeCount + 1) + ".xml";
        out.add("ppt/theme/" + theme, themeXML(ThemeSpec{}), "application/vnd.openxmlformats-officedocument.theme+xml");
        const std::string target = element + "s/" + element + "1.xml";
        const std::string id = presentationRels.add(officeRel + element, target);
        Relationships rels;
        rels.add(officeRel + "theme", "../theme/" + theme);
        const std::string path = "ppt/" + target;
        out.add(path,
                declaration + "<p:" + element + rootNamespaces() + "><p:cSld>" + spTree("") +
                    "</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
                    "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" "
                    "accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/></p:" +
                    element + ">",
                pmlType + element + "+xml");
        out.addRels(path, rels);
        return id;
    }

    std::string embeddedFontList() {
        if (deck.embeddedFonts.empty()) return {};
        std::string text = "<p:embeddedFontLst>";
        int fontCount = 0;
        for (const auto& font : deck.embeddedFonts) {
            text += "<p:embeddedFont><p:font" + attr("typeface", font.typeface) + "/>";
            for (const auto& face : font.faces) {
                const std::string name = "font" + std::to_string(++fontCount) + ".fntdata";
                std::string id = "rIdMissing" + std::to_string(fontCount);
                if (face.writesRelationship) id = presentationRels.add(officeRel + "font", "fonts/" + name);
                if (face.writesPart) out.add("ppt/fonts/" + name, face.data);
                text += "<p:" + face.style + attr("r:id", id) + "/>";
            }
            text += "</p:embeddedFont>";
        }
        return text + "</p:embeddedFontLst>";
    }

    std::string presentationXML(const std::string& fontList) {
        std::string masters, slides;
        for (std::size_t i = 0; i < masterIDs.size(); ++i)
            masters +=
                "<p:sldMasterId" + attr("id", std::to_string(masterNumbers[i])) + attr("r:id", masterIDs[i]) + "/>";
        for (std::size_t i = 0; i < slideIDs.size(); ++i)
            slides += "<p:sldId" + attr("id", std::to_string(256 + i)) + attr("r:id", slideIDs[i]) + "/>";
        return declaration + "<p:presentation" + rootNamespaces() + ">" +
               (masters.empty() ? "" : "<p:sldMasterIdLst>" + masters + "</p:sldMasterIdLst>") +
               (notesMasterID.empty() ? ""
                                      : "<p:notesMasterIdLst><p:notesMasterId" + attr("r:id", notesMasterID) +
                                            "/></p:notesMasterIdLst>") +
               (handoutMasterID.empty() ? ""
                                        : "<p:handoutMasterIdLst><p:handoutMasterId" + attr("r:id", handoutMasterID) +
                                              "/></p:handoutMasterIdLst>") +
               (slides.empty() ? "" : "<p:sldIdLst>" + slides + "</p:sldIdLst>") +
               "<p:sldSz cx=\"12192000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>" + fontList +
               "<p:defaultTextStyle/></p:presentation>";
    }

    std::string propertiesXML(const std::string& root, const std::string& namespaces,
                              const std::map<std::string, std::string>& values) {
        std::string text = declaration + "<" + root + namespaces + ">";
        for (const auto& [element, value] : values)
            text += "<" + element + ">" + escapeXML(value) + "</" + element + ">";
        return text + "</" + root + ">";
    }

    std::vector<std::pair<std::string, std::string>> run() {
        writeThemes();
        writeMasters();
        writeSlides();
        writeNotesMaster();
        writeHandoutMaster();
        const std::string fontList = embeddedFontList();
        const std::string main = deck.mainPartPath;
        out.add(main, presentationXML(fontList), deck.mainContentType);
        // The targets are relative to the main part's folder, so a main part outside "ppt/" names parts there.
        out.addRels(main, presentationRels);

        Relationships packageRels;
        packageRels.add(officeRel + "officeDocument", main);
        // The two property parts: relationship type, path, root element, its namespaces, content type.
        const auto addProperties = [&](const std::optional<std::map<std::string, std::string>>& values,
                                       const std::string& type, const std::string& path, const std::string& root,
                                       const std::string& namespaces, const std::string& contentType) {
            if (!values) return;
            packageRels.add(type, path);
            out.add(path, propertiesXML(root, namespaces, *values), contentType);
        };
        addProperties(deck.coreProperties, packageRel + "core-properties", "docProps/core.xml", "cp:coreProperties",
                      attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties") +
                          attr("xmlns:dc", "http://purl.org/dc/elements/1.1/") +
                          attr("xmlns:dcterms", "http://purl.org/dc/terms/") +
                          attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"),
                      "application/vnd.openxmlformats-package.core-properties+xml");
        addProperties(deck.appProperties, officeRel + "extended-properties", "docProps/app.xml", "Properties",
                      attr("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties") +
                          attr("xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"),
                      "application/vnd.openxmlformats-officedocument.extended-properties+xml");
        if (deck.hasThumbnail) {
            packageRels.add(packageRel + "thumbnail", "docProps/thumbnail.jpeg");
            out.add("docProps/thumbnail.jpeg", "thumbnail-bytes");
        }

        for (const auto& extra : deck.packageRelationships) packageRels.add(extra.type, extra.target, extra.external);

        std::string types =
            declaration +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
            "<Default Extension=\"fntdata\" ContentType=\"application/x-fontdata\"/>";
        for (const auto& [part, type] : out.types)
            types += "<Override" + attr("PartName", "/" + part) + attr("ContentType", type) + "/>";
        types += "</Types>";

        std::vector<std::pair<std::string, std::string>> parts;
        parts.emplace_back("[Content_Types].xml", types);
        parts.emplace_back("_rels/.rels", packageRels.xml());
        for (auto& part : out.parts) parts.push_back(std::move(part));
        return parts;
    }
};

}  // namespace

std::string escapeXML(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string themeXML(const ThemeSpec& theme) {
    std::string text =
        declaration + "<a:theme" + attr("xmlns:a", nsA) + attr("name", theme.name) + "><a:themeElements>";
    if (theme.hasColorScheme) {
        text += "<a:clrScheme" + attr("name", theme.colorSchemeName) + ">";
        for (const char* slot : {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5",
                                 "accent6", "hlink", "folHlink"}) {
            if (theme.omittedColors.count(slot) == 0)
                text += std::string("<a:") + slot + ">" + colorValue(slot, theme) + "</a:" + slot + ">";
        }
        text += "</a:clrScheme>";
    }
    if (theme.hasFontScheme)
        text += "<a:fontScheme" + attr("name", theme.fontSchemeName) + ">" + fontSetXML("majorFont", theme.major) +
                fontSetXML("minorFont", theme.minor) + "</a:fontScheme>";
    text +=
        "<a:fmtScheme name=\"Office\"><a:fillStyleLst/><a:lnStyleLst/><a:effectStyleLst/><a:bgFillStyleLst/>"
        "</a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
    return text;
}

ShapeSpec ShapeSpec::placeholder(std::string type, std::vector<RunSpec> runs, std::optional<int> index) {
    ShapeSpec shape;
    shape.name = type + " placeholder";
    shape.placeholderType = std::move(type);
    shape.placeholderIndex = index;
    shape.isPlaceholder = true;
    shape.paragraphs.push_back(ParagraphSpec{std::move(runs), {}, {}});
    return shape;
}

ShapeSpec ShapeSpec::textBox(std::vector<RunSpec> runs) {
    ShapeSpec shape;
    shape.name = "TextBox";
    shape.paragraphs.push_back(ParagraphSpec{std::move(runs), {}, {}});
    return shape;
}

std::vector<std::pair<std::string, std::string>> PresentationBuilder::parts() const {
    auto parts = DeckWriter(*this).run();
    for (const auto& [path, text] : overrides) {
        bool replaced = false;
        for (auto& part : parts) {
            if (part.first == path) {
                part.second = text;
                replaced = true;
            }
        }
        if (!replaced) parts.emplace_back(path, text);
    }
    std::erase_if(parts, [this](const auto& part) { return removed.count(part.first) != 0; });
    return parts;
}

OOXMLTestSupport::PackageBuilder PresentationBuilder::packageBuilder() const {
    OOXMLTestSupport::PackageBuilder builder;
    for (const auto& [path, text] : parts()) builder.add(path, text);
    return builder;
}

Bytes PresentationBuilder::build() const {
    return packageBuilder().build();
}

std::filesystem::path PresentationBuilder::writeTo(const std::filesystem::path& path) const {
    const Bytes bytes = build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return path;
}

}  // namespace PresentationTestSupport
