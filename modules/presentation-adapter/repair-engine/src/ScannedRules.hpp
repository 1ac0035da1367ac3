#pragma once
// The explicit replacements and the normalisation to theme tokens: one attribute-scanner pass per
// rule, after the typography walk. Values the walk or an explicit rule already rewrote are
// claimed, so normalisation reports them instead of patching them a second time; the explicit
// rules likewise leave the walk's values to it and report them.
#include <RepairEngine/RepairEngine.hpp>

#include <OOXMLCore/XMLAttributeScanner.hpp>

#include <cstddef>
#include <unordered_set>

namespace RepairEngine {

class ScannedRules {
public:
    ScannedRules(std::span<const std::uint8_t> data, const std::string& partPath,
                 const std::optional<Themes::ThemeFontScheme>& theme, const std::optional<OOXMLCore::ByteRange>& within,
                 PartResult& result);

    void replaceFont(const PresentationModel::RepairRule::ReplaceFont& rule, std::size_t index);
    void replaceLanguage(const PresentationModel::RepairRule::ReplaceLanguage& rule, std::size_t index);
    void normalize(const PresentationModel::RepairRule::NormalizeFontsToTheme& rule, std::size_t index);

private:
    std::vector<OOXMLCore::XMLAttributeSite> scan(const OOXMLCore::NameSet& elements,
                                                  const OOXMLCore::NameSet& attributes) const;
    void patch(const OOXMLCore::XMLAttributeSite& site, std::string_view text, std::size_t index,
               std::string_view field);
    void skip(PresentationModel::NormalizationSkip::Reason reason, std::optional<Themes::FontName> font);
    std::optional<Themes::ThemeFontRole> normalizedRole(const OOXMLCore::XMLAttributeSite& site,
                                                        PresentationModel::AmbiguousRolePolicy policy);

    std::span<const std::uint8_t> data_;
    const std::string& partPath_;
    const std::optional<Themes::ThemeFontScheme>& theme_;
    const std::optional<OOXMLCore::ByteRange>& within_;
    PartResult& result_;
    std::unordered_set<OOXMLCore::ByteRange> takenByBulk_;
    std::unordered_set<OOXMLCore::ByteRange> claimed_;
    std::unordered_set<OOXMLCore::ByteRange> symbolSkipped_;
};

}  // namespace RepairEngine
