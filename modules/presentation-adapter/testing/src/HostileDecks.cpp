#include <PresentationTestSupport/HostileDecks.hpp>

#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <Platform/UTF8.hpp>

#include <functional>
#include <stdexcept>

namespace PresentationTestSupport {

namespace {

using OOXMLTestSupport::officeRel;
const std::string master = "ppt/slideMasters/slideMaster1.xml";

PresentationBuilder with(const std::function<void(PresentationBuilder&)>& change) {
    PresentationBuilder deck = arialDeck();
    change(deck);
    return deck;
}

Bytes withPackage(const std::function<void(OOXMLTestSupport::PackageBuilder&)>& change) {
    auto package = arialDeck().packageBuilder();
    change(package);
    return package.build();
}

OOXMLTestSupport::EntrySpec& entryNamed(OOXMLTestSupport::PackageBuilder& package, const std::string& name) {
    for (auto& entry : package.entries()) {
        if (entry.name == name) return entry;
    }
    throw std::invalid_argument(name + " is not in the package");
}

void truncate(PresentationBuilder& deck, const std::string& path) {
    const std::string text = partText(deck, path);
    deck.overrides[path] = text.substr(0, text.size() / 2);
}

void addRelationship(PresentationBuilder& deck, const std::string& relsPath, const std::string& id,
                     const std::string& type, const std::string& target) {
    editPart(deck, relsPath, "</Relationships>",
             "<Relationship Id=\"" + id + "\" Type=\"" + officeRel + type + "\" Target=\"" + target +
                 "\"/></Relationships>");
}

}  // namespace

PresentationBuilder arialDeck() {
    PresentationBuilder deck;
    deck.slides.push_back({.shapes = {ShapeSpec::textBox({RunSpec{.text = "Hello", .latin = "Arial"}})},
                           .notes = std::vector<RunSpec>{{.text = "Say hello", .latin = "Arial"}}});
    return deck;
}

std::string partText(const PresentationBuilder& deck, const std::string& path) {
    for (const auto& [name, text] : deck.parts()) {
        if (name == path) return text;
    }
    throw std::invalid_argument(path + " is not in the deck");
}

void editPart(PresentationBuilder& deck, const std::string& path, const std::string& from, const std::string& to) {
    std::string text = partText(deck, path);
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument(from + " is not in " + path);
    deck.overrides[path] = text.replace(at, from.size(), to);
}

void listFirstSlide(PresentationBuilder& deck, int times) {
    const std::string presentation = partText(deck, "ppt/presentation.xml");
    const std::string open = "<p:sldIdLst>", close = "</p:sldIdLst>";
    const auto start = presentation.find(open) + open.size();
    const auto idStart = presentation.find("r:id=\"", start) + 6;
    const std::string id = presentation.substr(idStart, presentation.find('"', idStart) - idStart);
    std::string list;
    for (int i = 0; i < times; ++i) list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + id + "\"/>";
    deck.overrides["ppt/presentation.xml"] =
        presentation.substr(0, start) + list + presentation.substr(presentation.find(close));
}

void storeAsUTF16(PresentationBuilder& deck, const std::string& path) {
    std::string text = partText(deck, path);
    const std::string utf8Label = "encoding=\"UTF-8\"";
    if (const auto at = text.find(utf8Label); at != std::string::npos)
        text.replace(at, utf8Label.size(), "encoding=\"UTF-16\"");
    std::string stored = "\xFF\xFE";
    auto put = [&](char32_t unit) {
        stored += static_cast<char>(unit & 0xFF);
        stored += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const auto decoded = Platform::UTF8::decodeScalar(text, offset);
        offset += decoded.length;
        if (decoded.scalar < 0x10000) {
            put(decoded.scalar);
        } else {
            put(0xD800 + ((decoded.scalar - 0x10000) >> 10));
            put(0xDC00 + ((decoded.scalar - 0x10000) & 0x3FF));
        }
    }
    deck.overrides[path] = stored;
}

std::vector<HostileDeck> hostileDecks() {
    return {
        // Unbounded work: repeated slide ids are one slide; past any package's size, refused up front.
        {"one slide listed five times", with([](auto& d) { listFirstSlide(d, 5); }).build(), "", "", ""},
        {"one slide listed 70,000 times", with([](auto& d) { listFirstSlide(d, 70'000); }).build(), "inspect",
         "invalidPackage", "lists 70000 slides; Tavolin reads at most 65535"},
        // Damaged parts that the byte-level scanners meet, not only the streaming parser.
        {"truncated master", with([](auto& d) { truncate(d, master); }).build(), "inspect", "malformedXML", master},
        {"truncated layout", with([](auto& d) { truncate(d, "ppt/slideLayouts/slideLayout1.xml"); }).build(), "inspect",
         "malformedXML", "ppt/slideLayouts/slideLayout1.xml"},
        {"truncated diagram drawing",
         with([](auto& d) {
             d.slides[0].diagrams = {{.runs = {{.text = "d", .latin = "Arial"}}, .writesDrawing = true}};
             truncate(d, "ppt/diagrams/drawing1.xml");
         }).build(),
         "preview", "malformedXML", "ppt/diagrams/drawing1.xml"},
        {"UTF-16 master with a broken surrogate", with([](auto& d) {
                                                      storeAsUTF16(d, master);
                                                      d.overrides[master] += std::string("\x00\xD8", 2);
                                                  }).build(),
         "inspect", "malformedXML", master},
        // UTF-16 parts of every kind the byte-level readers meet are valid and read.
        {"UTF-16 slide, presentation, master and relationships",
         with([](auto& d) {
             for (const std::string& path :
                  std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/presentation.xml", master,
                                           "ppt/_rels/presentation.xml.rels", "ppt/slides/_rels/slide1.xml.rels"})
                 storeAsUTF16(d, path);
         }).build(),
         "", "", ""},
        // One part reached by two paths.
        {"notes relationship naming the slide", with([](auto& d) {
                                                    editPart(d, "ppt/slides/_rels/slide1.xml.rels",
                                                             "../notesSlides/notesSlide1.xml", "slide1.xml");
                                                }).build(),
         "", "", ""},
        {"layout relationship naming the master", with([](auto& d) {
                                                      addRelationship(d, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
                                                                      "rId90", "slideLayout", "slideMaster1.xml");
                                                  }).build(),
         "", "", ""},
        {"master listed twice", with([](auto& d) {
                                    editPart(d, "ppt/presentation.xml", "</p:sldMasterIdLst>",
                                             "<p:sldMasterId id=\"2147483700\" r:id=\"rId1\"/></p:sldMasterIdLst>");
                                }).build(),
         "", "", ""},
        // Packages that read well but cannot be written back, and one that cannot be read either.
        {"entries flagged encrypted", withPackage([](auto& p) { entryNamed(p, "ppt/slides/slide1.xml").flag = 1; }),
         "open", "invalidPackage", "ppt/slides/slide1.xml is stored encrypted"},
        {"an entry named twice",
         withPackage([](auto& p) { p.add("docProps/custom.xml", "<a/>").add("docProps/custom.xml", "<b/>"); }), "write",
         "unsupportedForWriting", "duplicate entry names"},
        {"bytes before the first entry", withPackage([](auto& p) { p.leadingBytes(Bytes(7, 'x')); }), "write",
         "unsupportedForWriting", "7 bytes precede the first entry"},
        {"ZIP64 package", withPackage([](auto& p) { p.zip64(); }), "write", "unsupportedForWriting", "ZIP64 package"},
        // References that point outside the package, and files that are no package at all.
        {"master relationship to an absolute URL",
         with([](auto& d) {
             editPart(d, "ppt/_rels/presentation.xml.rels", "slideMasters/slideMaster1.xml", "http://example.com/%zz");
         }).build(),
         "inspect", "invalidPackage", "slide master http://example.com/%zz (relationship rId1) not found"},
        {"plain text", Bytes(80, 'a'), "open", "unsupportedFormat", "not a ZIP package"},
        {"a web page",
         OOXMLTestSupport::toBytes("<!DOCTYPE html><html><head><title>Sign in</title></head><body/></html>"), "open",
         "unsupportedFormat", "not a ZIP package"},
    };
}

}  // namespace PresentationTestSupport
