#include <PPTXAdapter/PresentationDocument.hpp>

#include "RepairSteps.hpp"
#include "TopLevelElements.hpp"

#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/PropertyScanner.hpp>
#include <Platform/Text.hpp>
#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/PresentationThemeError.hpp>
#include <PresentationModel/RepairPlan.hpp>

#include <algorithm>
#include <set>

namespace PPTXAdapter {

using OOXMLCore::ByteRange;
using OOXMLCore::PropertyElementSite;
using OOXMLCore::XMLPatch;
using PresentationModel::DocumentProperties;
using PresentationModel::DocumentPropertyChange;
using PresentationModel::PresentationThemeError;
using PresentationModel::PropertyEffect;
using Field = DocumentProperties::Field;

namespace {

std::string rawValue(Field field) {
    return std::string(PresentationModel::toString(field));
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Element content for a new value. A character XML 1.0 forbids would make the part unreadable.
std::vector<std::uint8_t> escapedValue(const DocumentPropertyChange& change) {
    if (Platform::firstNonXMLChar(change.newValue.str()))
        throw PresentationThemeError::validationFailed("the new " + rawValue(change.field) +
                                                       " holds a character a document property cannot store");
    return OOXMLCore::PropertyScanner::escapeText(change.newValue.str());
}

template <class Scan>
auto wrapped(Scan scan) {
    try {
        return scan();
    } catch (const OOXMLCore::OOXMLError& error) {
        throw PresentationThemeError::wrapping(error);
    }
}

// The edits of one property part, built change by change.
class PropertyPartEditor {
public:
    PropertyPartEditor(std::string path, std::vector<std::uint8_t> bytes)
        : path_(std::move(path)),
          bytes_(std::move(bytes)),
          sites_(wrapped([&] { return OOXMLCore::PropertyScanner::topLevelElements(bytes_, path_); })),
          text_(textOfTopLevelElements(bytes_, path_)) {}

    void apply(const DocumentPropertyChange& change) {
        const std::string_view local = DocumentProperties::localName(change.field);
        std::vector<const PropertyElementSite*> sites;
        for (const auto& site : sites_) {
            if (site.localName == local) sites.push_back(&site);
        }
        if (sites.empty())
            add(change);
        else
            replace(change, sites);
    }

    std::vector<XMLPatch> finish() {
        if (!insertion_.empty()) {
            const std::int64_t offset = root().offset;
            patches_.push_back({ByteRange{offset, offset}, bytesOf(insertion_)});
        }
        return std::move(patches_);
    }

    std::vector<PropertyEffect> effects;

private:
    // The first element takes the value; repeated elements of the same name are emptied so
    // that the part reads back as exactly the new value.
    void replace(const DocumentPropertyChange& change, const std::vector<const PropertyElementSite*>& sites) {
        const auto found = text_.find(std::string(DocumentProperties::localName(change.field)));
        const std::string current = found == text_.end() ? std::string() : found->second;
        if (current == change.newValue.str()) return;
        const auto value = escapedValue(change);
        const PropertyElementSite& first = *sites.front();
        if (first.isSelfClosing) {
            // Only the closing "/>" changes, so the tag's attributes stay as written.
            std::vector<std::uint8_t> tail = bytesOf(">");
            tail.insert(tail.end(), value.begin(), value.end());
            const auto endTag = bytesOf("</" + first.element + ">");
            tail.insert(tail.end(), endTag.begin(), endTag.end());
            patches_.push_back({ByteRange{first.elementRange.upper - 2, first.elementRange.upper}, std::move(tail)});
        } else {
            patches_.push_back({first.contentRange, value});
        }
        for (std::size_t i = 1; i < sites.size(); ++i) {
            if (!sites[i]->isSelfClosing && !sites[i]->contentRange.empty())
                patches_.push_back({sites[i]->contentRange, {}});
        }
        effects.push_back({change.field, current, change.newValue});
    }

    void add(const DocumentPropertyChange& change) {
        if (change.newValue.empty()) return;
        const std::string name(DocumentProperties::qualifiedNameForInsertion(change.field));
        const auto colon = name.find(':');
        const std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
        if (!OOXMLCore::PropertyScanner::declaresPrefix(prefix, root().rootStartTag))
            throw PresentationThemeError::writeFailed(path_ + " does not declare the " + prefix + " namespace, so " +
                                                      name + " cannot be added");
        const auto value = escapedValue(change);
        insertion_ += "<" + name + ">" + std::string(value.begin(), value.end()) + "</" + name + ">";
        effects.push_back({change.field, std::nullopt, change.newValue});
    }

    const OOXMLCore::RootInsertion& root() {
        if (!root_) {
            root_ = wrapped([&] { return OOXMLCore::PropertyScanner::rootInsertion(bytes_, path_); });
            if (!*root_) throw PresentationThemeError::writeFailed(path_ + " has no root element to add to");
        }
        return **root_;
    }

    std::string path_;
    std::vector<std::uint8_t> bytes_;
    std::vector<PropertyElementSite> sites_;
    std::map<std::string, std::string> text_;
    std::optional<std::optional<OOXMLCore::RootInsertion>> root_;
    std::vector<XMLPatch> patches_;
    std::string insertion_;
};

}  // namespace

StepPatches<PropertyEffect> propertyPatches(const PresentationDocument& document,
                                            const PresentationModel::RepairPlan& plan) {
    StepPatches<PropertyEffect> result;
    std::map<std::string, std::vector<DocumentPropertyChange>> changesByPart;
    for (const auto& change : plan.propertyChanges)
        changesByPart[std::string(DocumentProperties::partPath(change.field))].push_back(change);

    for (auto& [path, partChanges] : changesByPart) {
        if (!document.archive().contains(path))
            throw PresentationThemeError::writeFailed(path +
                                                      " is not in this presentation — Tavolin does not add parts");
        PropertyPartEditor editor(path, document.readPart(path));
        std::ranges::stable_sort(partChanges, {}, [](const auto& change) { return rawValue(change.field); });
        std::set<Field> seen;
        for (const auto& change : partChanges) {
            if (!seen.insert(change.field).second)
                throw PresentationThemeError::writeFailed("two changes for " + rawValue(change.field));
            editor.apply(change);
        }
        if (auto patches = editor.finish(); !patches.empty()) result.patches[path] = std::move(patches);
        std::ranges::move(editor.effects, std::back_inserter(result.effects));
    }
    std::ranges::stable_sort(result.effects, {}, [](const auto& effect) { return rawValue(effect.field); });
    return result;
}

}  // namespace PPTXAdapter
