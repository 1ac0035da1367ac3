#pragma once
// Turns one draw:page into a slide of the document model, with the warnings
// reading it made. Only what the model holds exactly is projected (frames, a
// few shape kinds, directly set fills and character properties, pictures in
// the package, tables); everything else becomes an opaque element carrying its
// source XML, and every simplification leaves a warning. Inherited formatting
// is resolved only to report it, for page visibility and for table column
// widths and row heights.
//
// A tiny file can describe huge content (text:s counts, repeated columns,
// cells and rows), so every expansion is charged against the page's budgets
// before it is built. One parser per page, used by one thread; the document
// reads `tableCells` and `textBytes` afterwards to share budgets across pages.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <SlideCore/Element.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/SlideDescriptor.hpp>
#include <SlideCore/SlideReadResult.hpp>
#include <SlideCore/WarningCollector.hpp>
#include <SlideODP/Styles.hpp>

namespace SlideODP {

class ODPPageParser {
public:
    ODPPageParser(const SlideCore::PackageArchive& archive, const ODPStyleIndex& styles,
                  const SlideCore::ReadOptions& options, SlideCore::CanonicalText slideID,
                  std::map<std::string, std::string> contentTypes);

    /// The page as a slide. Throws SlideError or Platform::CancellationError;
    /// a failure leaves nothing of the page.
    SlideCore::SlideReadResult read(const SlideCore::MarkupNode& page, const SlideCore::SlideDescriptor& descriptor);
    /// One drawing element, recursively for groups.
    SlideCore::Element element(const SlideCore::MarkupNode& node);

    /// The paragraphs of a shape, text box or cell (text:p, text:h, text:list).
    SlideCore::TextBody text(const SlideCore::MarkupNode& node);
    SlideCore::Paragraph paragraph(const SlideCore::MarkupNode& node);
    /// The character properties the element's own automatic style sets.
    SlideCore::TextStyle textStyle(const SlideCore::MarkupNode& node);
    SlideCore::Table table(const SlideCore::MarkupNode& node);
    /// A validated table:<attribute> repetition count; 1 when absent.
    std::int64_t repeated(const SlideCore::MarkupNode& node, std::string_view attribute) const;

    /// "#" and six hexadecimal digits as an upper-case rgb colour.
    static SlideCore::Color color(std::string_view text);
    /// The fill a style's own properties set, if any.
    static std::optional<SlideCore::Fill> fill(const ODPStyleIndex::Properties& properties);

    std::int64_t tableCells = 0;  // cells of every table of the page, after row repetition
    std::int64_t textBytes = 0;   // UTF-8 bytes of every run made, expansions included
    SlideCore::WarningCollector warnings;

private:
    void warn(SlideCore::SlideWarning::Code code, const std::string& element, const std::string& message,
              const std::optional<SlideCore::CanonicalText>& elementID = std::nullopt);
    void chargeText(std::int64_t bytes);
    // Charges `copies` further copies of content that cost `bytes` each.
    void chargeCopies(std::int64_t bytes, std::int64_t copies);
    void visit(const SlideCore::MarkupNode& node, const SlideCore::TextStyle& style,
               const std::optional<SlideCore::Link>& link, SlideCore::Paragraph& paragraph,
               std::int64_t& paragraphBytes);
    double dimension(const SlideCore::MarkupNode& node, std::string_view family, const std::string& name);
    SlideCore::TableCell cell(const SlideCore::MarkupNode& node);
    // The cells `used` grows to with this row, checked against the budget.
    std::int64_t plannedCells(const SlideCore::MarkupNode& row, std::int64_t used) const;
    void reserveIdentifiers(const SlideCore::MarkupNode& node);
    SlideCore::CanonicalText identifier(const SlideCore::MarkupNode& node);
    SlideCore::Element opaque(const SlideCore::MarkupNode& node, SlideCore::CanonicalText id,
                              SlideCore::CanonicalText name, const std::string& message);
    void shapeContent(const SlideCore::MarkupNode& node, SlideCore::Element& element);
    void frameContent(const SlideCore::MarkupNode& node, SlideCore::Element& element);
    SlideCore::Element image(const SlideCore::MarkupNode& frame, const SlideCore::MarkupNode& image,
                             SlideCore::Element element);

    const SlideCore::PackageArchive& archive_;
    const ODPStyleIndex& styles_;
    SlideCore::ReadOptions options_;
    SlideCore::CanonicalText slideID_;
    std::map<std::string, std::string> contentTypes_;
    std::set<std::string> ids_;
    std::set<std::string> reservedIDs_;
    std::int64_t nextID_ = 0;
};

}  // namespace SlideODP
