#pragma once
// The package parts the inheritance step reads, as raw trees: each parsed at
// most once for the document, under a budget on the total XML parsed, from
// the bytes of the read's session when the presentation is as read. Also the
// relationship parts, in document order, with their targets as package paths.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <SlideCore/Bytes.hpp>
#include <SlideCore/Presentation.hpp>

namespace SlidePPTX {
class ReadSession;
}

namespace Orvessa::PresentationLayout {

/// One relationship of a source part, as the resolver follows it.
struct InheritanceRelationship {
    std::string id;
    /// The last segment of the relationship type ("slideLayout", "theme").
    std::string type;
    /// The package path of the target; absent for an external target.
    std::optional<std::string> path;
};

/// The package path an internal relationship target denotes, from the part
/// that holds it. Throws SlideError::invalidRelationship(from, ...) for a
/// malformed escape, ":", "\", NUL, "#" or "?", a path leaving the package,
/// or an empty result.
std::string resolveRelationshipTarget(std::string_view target, const std::string& from);

class InheritanceParts {
public:
    /// Parts of `presentation` (held, not copied: it must outlive this),
    /// parsed while their total stays within `maxXMLBytes`.
    InheritanceParts(const SlideCore::Presentation& presentation, std::int64_t maxXMLBytes,
                     std::shared_ptr<const SlidePPTX::ReadSession> session);

    /// The parsed part, parsed at most once. `expected` names the root it
    /// must have (in the DrawingML or PresentationML namespace). Throws
    /// LayoutError::limitExceeded past the budget, SlideError for a missing
    /// part or a root of the wrong kind, and the parser's errors.
    const InheritanceXML& tree(const std::string& path, std::optional<std::string_view> expected);
    /// The relationships of a part ("" for the package), in document order;
    /// only those of the office-document types, the type shortened.
    const std::vector<InheritanceRelationship>& rels(const std::string& path);
    /// Parts handed to the XML parser so far.
    std::size_t parseCount() const { return parseCount_; }
    /// True when the presentation is as the session read it, unedited in its
    /// package: its preserved record then describes the parts read here.
    bool isAsRead() const;

private:
    /// A part's bytes: from the read's session when the presentation is as
    /// read, else as the presentation holds it.
    SlideCore::SharedBytes bytes(const std::string& path) const;

    const SlideCore::Presentation& presentation_;
    std::int64_t maxXMLBytes_;
    std::shared_ptr<const SlidePPTX::ReadSession> session_;
    std::map<std::string, std::shared_ptr<const InheritanceXML>> trees_;
    std::map<std::string, std::vector<InheritanceRelationship>> relationships_;
    std::int64_t xmlBytes_ = 0;
    std::size_t parseCount_ = 0;
};

}  // namespace Orvessa::PresentationLayout
