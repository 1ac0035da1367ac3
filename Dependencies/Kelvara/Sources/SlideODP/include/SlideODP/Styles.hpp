#pragma once
// The styles of one OpenDocument presentation and how they resolve.
//
// ODPStyleIndex collects the named, automatic and default styles, master
// pages and page layouts of "content.xml" and "styles.xml", each style
// flattened to a map from attribute key (namespace URI, "|", local name) to
// the text as written. It is built once when a document opens, never changes
// afterwards and may be read from any thread. Building refuses duplicate
// styles and checks every named style's parent chain, so a cycle fails the
// whole document even when no page uses the style.
//
// resolve() follows a style's inheritance (family default, master page style,
// parents, the style itself, direct properties) and records where each winning
// value came from; references it cannot follow are listed, not thrown.
// ODF::length is the one place where ODF length text becomes points.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/PackageLimits.hpp>
#include <SlideCore/Size.hpp>

namespace SlideODP {

namespace ODF {

/// A length ("2.54cm", "10mm", "1in", "12pt", "1pc", or exactly "0") in
/// points. Units are case-sensitive and the number goes through the strict
/// parser; negative lengths are returned as such. Throws
/// SlideError::corruptedPackage("不正または未対応のODF長さ: " + text) for any
/// other text, and for a number or product that is not finite.
double length(std::string_view text);

}  // namespace ODF

/// The attribute with this namespace and local name, or none.
std::optional<std::string> odf(const SlideCore::MarkupNode& node, std::string_view ns, std::string_view localName);

/// The child elements with this namespace and local name, in document order.
std::vector<SlideCore::MarkupNode::Pointer> children(const SlideCore::MarkupNode& node, std::string_view ns,
                                                     std::string_view localName);

/// Where a resolved property's winning value came from.
struct ODPStyleOrigin {
    enum class Kind { direct, automatic, named, defaultStyle, master };
    Kind kind = Kind::direct;
    std::string part;                   // "content.xml" or "styles.xml"; for direct, the part the caller named
    std::optional<std::string> name{};  // the style's, the master page's for master; absent for direct
    friend bool operator==(const ODPStyleOrigin&, const ODPStyleOrigin&) = default;
};

/// A style after inheritance: the effective properties, the origin of each,
/// and the references that could not be followed, each prefixed with what it
/// was ("master:", "master-style:", "style:" + family + ":", "parent:" +
/// family + ":"). `properties` and `origins` always hold the same keys.
struct ODPResolvedStyle {
    std::map<std::string, std::string> properties{};
    std::map<std::string, ODPStyleOrigin> origins{};
    std::vector<std::string> unresolved{};
    friend bool operator==(const ODPResolvedStyle&, const ODPResolvedStyle&) = default;
};

class ODPStyleIndex {
public:
    using Properties = std::map<std::string, std::string>;

    /// Indexes both parts; of the limits only maxXMLDepth is used, as the
    /// longest chain one resolution may follow. Throws
    /// SlideError::corruptedPackage for a duplicate page layout, named,
    /// default or automatic style or master page, and the errors of resolve()
    /// for a broken named-style chain.
    ODPStyleIndex(const SlideCore::MarkupNode& content, const SlideCore::MarkupNode& styles,
                  const SlideCore::PackageLimits& limits);

    /// The style `name` of `family` with everything it inherits; `masterPage`
    /// counts only for the "drawing-page" family. Throws
    /// SlideError::corruptedPackage("ODP styleの循環: " + name) for a style met
    /// twice in one chain and SlideError::limitExceeded("ODP style継承の深さ")
    /// for a chain longer than the inheritance limit.
    ODPResolvedStyle resolve(const std::optional<std::string>& name, std::string_view family, std::string_view part,
                             const std::optional<std::string>& masterPage, const Properties& directProperties) const;

    /// The page size a master page's page layout declares. Throws
    /// SlideError::corruptedPackage ("ODPのmaster/page-layout寸法が解決できません"
    /// when something is missing, "不正なODPページ寸法" for a size not above 0)
    /// and the errors of ODF::length.
    SlideCore::Size pageSize(const std::optional<std::string>& master) const;

    /// The own properties of one automatic style of `part`, inheriting
    /// nothing; empty when there is no such style.
    Properties direct(const std::optional<std::string>& name, std::string_view family,
                      std::string_view part = "content.xml") const;

    std::int64_t inheritanceLimit() const noexcept { return inheritanceLimit_; }

private:
    struct Record {
        std::string name;
        std::string family;
        std::optional<std::string> parent;
        Properties properties;
        ODPStyleOrigin origin;
    };
    struct Master {
        std::optional<std::string> style;
        std::optional<std::string> layout;
    };
    using Chain = std::vector<const Record*>;

    void indexContainer(const SlideCore::MarkupNode& container, const std::string& part, bool automaticContainer);
    void indexMasters(const SlideCore::MarkupNode& styles);
    const Record* find(const std::map<std::tuple<std::string, std::string, std::string>, Record>& map,
                       std::string_view a, std::string_view b, std::string_view c) const;
    const Record* automaticOrNamed(std::string_view part, std::string_view family, std::string_view name) const;
    Chain chain(const Record& start, std::string_view family, ODPResolvedStyle& result) const;

    // (family, name) for named styles; (part, family, name) for automatic ones.
    std::map<std::tuple<std::string, std::string, std::string>, Record> named_;
    std::map<std::tuple<std::string, std::string, std::string>, Record> automatic_;
    std::map<std::string, Record> defaults_;
    std::map<std::string, Master> masters_;
    std::map<std::string, Properties> layouts_;
    std::int64_t inheritanceLimit_ = 128;
};

constexpr std::array<std::pair<ODPStyleOrigin::Kind, std::string_view>, 5> enumerationCases(ODPStyleOrigin::Kind) {
    using Kind = ODPStyleOrigin::Kind;
    return {{
        {Kind::direct, "direct"},
        {Kind::automatic, "automatic"},
        {Kind::named, "named"},
        {Kind::defaultStyle, "defaultStyle"},
        {Kind::master, "master"},
    }};
}

SlideCore::JSONValue encodeJSON(const ODPStyleOrigin& origin);
SlideCore::JSONValue encodeJSON(const ODPResolvedStyle& style);

}  // namespace SlideODP

/// "kind" (one of the five raw values) and "part" are required; "name" may be missing.
template <>
SlideODP::ODPStyleOrigin SlideCore::decodeJSON<SlideODP::ODPStyleOrigin>(const SlideCore::JSONValue& json);
/// "properties", "origins" and "unresolved" are required.
template <>
SlideODP::ODPResolvedStyle SlideCore::decodeJSON<SlideODP::ODPResolvedStyle>(const SlideCore::JSONValue& json);
