#pragma once
// The package one write is building: every part name of the output with its
// bytes, the names still to be copied from the source archive as stored, and
// the content types of the parts the write adds. Part names are package paths
// without a leading "/".
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/Preservation.hpp>
#include <SlideCore/ZIPWriter.hpp>

namespace SlidePPTX {

class OutputPackage {
public:
    /// `source` is the preserved package of a read presentation, null for a
    /// new package; it must outlive the output.
    explicit OutputPackage(const SlideCore::Preservation* source) : source_(source) {}

    /// Takes every part of the source package, to be copied as stored unless a step stores it anew.
    void copySource();

    bool contains(const SlideCore::CanonicalText& name) const { return parts_.contains(name); }
    /// The bytes this write stored under the name; null for a part copied from the source or absent.
    const SlideCore::Bytes* written(const SlideCore::CanonicalText& name) const;

    /// Stores the text's bytes under the name, which is then no longer copied
    /// from the source; records the content type when one is given.
    void put(const std::string& name, std::string_view xml, std::optional<std::string> type = std::nullopt);
    /// Stores the bytes under the name, which is then no longer copied from the source.
    void put(const SlideCore::CanonicalText& name, SlideCore::Bytes bytes);
    /// Holds the name for a part a later step writes.
    void reserve(const std::string& name) { parts_[SlideCore::CanonicalText(name)] = {}; }

    /// The content type of an added part, replacing one recorded before.
    void setContentType(const std::string& name, std::string type) { overrides_[name] = std::move(type); }
    /// The content type of an added part, unless one is recorded already.
    void addContentType(const std::string& name, std::string type) { overrides_.emplace(name, std::move(type)); }
    /// The added parts' content types, by part name.
    const std::map<std::string, std::string>& contentTypes() const { return overrides_; }
    /// Writes "[Content_Types].xml" with an override per recorded type.
    void writeContentTypes();

    /// directory + "/kelvara" + the next free number of this write + "." + extension.
    std::string unique(std::string_view directory, std::string_view extension);
    /// A part of the output as a tree. Throws SlideError::missingPart for a
    /// name the output does not hold, and the parser's and archive's errors.
    SlideCore::MarkupNode::Pointer parse(const std::string& name) const;
    /// The relationships of a part ("" for the package), stored or new; the
    /// caller stores it back with put when done.
    SlideCore::MarkupNode::Pointer relationships(std::string_view name) const;

    /// The finished package's bytes, copied parts taken from the source archive as stored.
    SlideCore::Bytes zip(bool compress) const;

private:
    const SlideCore::Preservation* source_;
    SlideCore::ZIPWriter::Parts parts_;
    std::set<SlideCore::CanonicalText> unchanged_;
    std::map<std::string, std::string> overrides_;
    std::int64_t counter_ = 0;
};

}  // namespace SlidePPTX
