#pragma once
// The one tokenizer pass that applies every bulk rule of a plan to a part: it works out the
// typography role and script of each typeface and language value and patches the values a bulk
// rule selects.
#include <RepairEngine/RepairEngine.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace RepairEngine {

struct BulkRule {
    std::size_t index;  // position in plan.rules
    const PresentationModel::RepairRule* rule;
};

class TypographyWalk {
public:
    TypographyWalk(const PresentationModel::RepairPlan& plan, std::vector<BulkRule> bulkRules,
                   const std::string& partPath, const std::optional<Themes::ThemeFontScheme>& theme,
                   const std::optional<OOXMLCore::ByteRange>& within, const PlaceholderRoles& inherited,
                   PartResult& result);

    void run(std::span<const std::uint8_t> data);

private:
    struct Context {
        PresentationModel::TypographyRole role;
        std::string language;
        std::string alternate;
        std::size_t shape = noShape;  // index into shapeNames_
    };
    static constexpr std::size_t noShape = static_cast<std::size_t>(-1);

    // The typeface as the walk reads it: a theme token or a named font.
    struct CurrentFont {
        std::optional<Themes::ThemeFontRole> themeRole;
        std::string_view value;
    };

    struct Candidate {
        const OOXMLCore::XMLTokenizer::Attribute* attribute;
        std::string_view element;
        PresentationModel::TypographyRole role;
        PresentationModel::TypographyScript script;
        std::optional<CurrentFont> font;  // absent for a language value
    };

    void start(const OOXMLCore::XMLTokenizer::StartTag& tag);
    void end();
    void setPlaceholderRole(const OOXMLCore::XMLTokenizer::StartTag& tag);
    void setShapeName(const OOXMLCore::XMLTokenizer::StartTag& tag);
    std::optional<Candidate> candidate(const OOXMLCore::XMLTokenizer::Attribute& attribute, std::string_view element,
                                       const Context& context) const;
    void offer(Candidate candidate, std::size_t shape);
    std::optional<std::string> replacement(const PresentationModel::RepairRule& rule, const Candidate& candidate) const;
    bool keepsThemeToken(const Candidate& candidate) const;

    const PresentationModel::RepairPlan& plan_;
    std::vector<BulkRule> bulkRules_;
    const std::string& partPath_;
    const std::optional<Themes::ThemeFontScheme>& theme_;
    const std::optional<OOXMLCore::ByteRange>& within_;
    const PlaceholderRoles& inherited_;
    PartResult& result_;
    std::vector<Context> stack_;
    std::vector<std::string> shapeNames_;
};

}  // namespace RepairEngine
