// Package weight and embedded fonts: what makes the file heavy, and which fonts it carries.
#include <PPTXAdapter/PackageWeight.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

#include "XMLParsing.hpp"

#include <PresentationModel/PackageWeight.hpp>

#include <algorithm>

namespace PPTXAdapter {

using PresentationModel::EmbeddedFont;
using PresentationModel::PackageWeight;

namespace {

class EmbeddedFontCollector : public Platform::XMLHandler {
public:
    void startElement(const std::string& name, const Platform::XMLAttributes& attributes) override {
        const std::string_view local = Platform::localName(name);
        stack_.emplace_back(local);
        if (std::find(stack_.begin(), stack_.end(), "embeddedFontLst") == stack_.end()) return;
        if (local == "embeddedFont") {
            fonts.emplace_back();
        } else if (local == "font") {
            const std::string* typeface = Platform::findAttribute(attributes, "typeface");
            if (!fonts.empty() && typeface) fonts.back().typeface = *typeface;
        } else if (const auto style = PresentationModel::fromString<EmbeddedFont::Style>(local)) {
            const std::string* id = relationshipID(attributes);
            if (!fonts.empty() && id) fonts.back().ids[*style] = *id;
        }
    }

    void endElement(const std::string&) override {
        if (!stack_.empty()) stack_.pop_back();
    }

    std::vector<CollectedEmbeddedFont> fonts;

private:
    std::vector<std::string> stack_;
};

// Some writers (PptxGenJS among them) record every folder of the package as an empty entry of its
// own. Such a record is no part and weighs nothing: counted, it made a deck without charts show
// "Charts 1" and one with three slides "Slides 4".
bool isEmptyFolderRecord(const std::string& name, const OOXMLCore::ZipArchive::Entry& entry) {
    return name.ends_with('/') && entry.uncompressedSize == 0;
}

}  // namespace

PackageWeight weight(const PresentationDocument& document, int largestCount) {
    const OOXMLCore::ZipArchive& archive = document.archive();
    std::map<PackageWeight::Category, PackageWeight::Group> groups;
    std::vector<PackageWeight::Item> items;
    std::int64_t folderRecords = 0;
    for (const std::string& name : archive.entryOrder()) {
        const auto found = archive.entries().find(name);
        if (found == archive.entries().end()) continue;
        const auto& entry = found->second;
        if (isEmptyFolderRecord(name, entry)) {
            ++folderRecords;
            continue;
        }
        const auto category = PackageWeight::categoryOfEntry(name);
        auto& group = groups[category];
        group.category = category;
        group.entryCount += 1;
        group.compressed += entry.compressedSize;
        group.uncompressed += entry.uncompressedSize;
        items.push_back({name, category, entry.compressedSize, entry.uncompressedSize});
    }

    PackageWeight weight;
    weight.fileSize = archive.byteCount();
    weight.entryCount = static_cast<std::int64_t>(archive.entryOrder().size()) - folderRecords;
    for (const auto& [category, group] : groups) weight.groups.push_back(group);
    std::sort(weight.groups.begin(), weight.groups.end(), [](const auto& a, const auto& b) {
        if (a.compressed != b.compressed) return a.compressed > b.compressed;
        return PresentationModel::toString(a.category) < PresentationModel::toString(b.category);
    });
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.compressed != b.compressed) return a.compressed > b.compressed;
        return a.path.str() < b.path.str();
    });
    const auto keep = static_cast<std::size_t>(std::max(largestCount, 0));
    if (items.size() > keep) items.resize(keep);
    weight.largest = std::move(items);
    return weight;
}

std::vector<CollectedEmbeddedFont> collectEmbeddedFonts(std::span<const std::uint8_t> xml, const std::string& part) {
    EmbeddedFontCollector collector;
    parseOrThrow(xml, collector, part);
    std::erase_if(collector.fonts, [](const auto& font) { return font.typeface.empty(); });
    return std::move(collector.fonts);
}

std::vector<EmbeddedFont> embeddedFonts(const PresentationDocument& document) {
    const std::string& presentationPath = document.presentationPartPath();
    const auto collected = collectEmbeddedFonts(document.readPart(presentationPath), presentationPath);
    if (collected.empty()) return {};
    const auto& rels = document.relationshipsIfPresent(presentationPath);
    const OOXMLCore::ZipArchive& archive = document.archive();

    std::vector<EmbeddedFont> fonts;
    for (const auto& entry : collected) {
        EmbeddedFont font;
        font.typeface = Themes::FontName(entry.typeface);
        for (const auto& [style, id] : entry.ids) {  // the map's order is regular, bold, italic, boldItalic
            EmbeddedFont::Face face{style, std::nullopt, 0};
            const auto* relationship = rels ? (*rels)[id] : nullptr;
            if (const auto path = relationship ? rels->resolveTarget(*relationship) : std::nullopt) {
                if (const auto found = archive.entries().find(*path); found != archive.entries().end()) {
                    face.partPath = *path;
                    face.bytes = found->second.compressedSize;
                }
            }
            font.faces.push_back(std::move(face));
        }
        fonts.push_back(std::move(font));
    }
    return fonts;
}

}  // namespace PPTXAdapter
