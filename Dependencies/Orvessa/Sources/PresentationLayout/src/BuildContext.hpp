#pragma once
// What every projection of one slide works with: the presentation and the
// options of the layout, what the inheritance step found for the slide (its
// SlideContext, colours included), the slide's notices and the nodes and
// tables it has made so far, and the document's budgets (its pictures' bytes
// and its node count), which run over the whole document. The projections are
// free functions that take it; the Builder starts each slide on it and takes
// the slide's results from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationLayout/LayoutOptions.hpp>
#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/TextField.hpp>

#include "AssetStore.hpp"
#include "SlideContext.hpp"
#include "SlideNotices.hpp"

namespace Orvessa::PresentationLayout {

namespace PM = PresentationModel;

class BuildContext {
public:
    /// Refers to `document` for the whole layout.
    BuildContext(const SlideCore::Presentation& document, const LayoutOptions& layoutOptions);

    /// Starts the slide `started` describes, with the notices the inheritance step gave it.
    void startSlide(SlideContext started, std::vector<PM::LayoutNotice> inheritedNotices);

    /// Appends a finished node to the current slide; the node budget may throw.
    void add(PM::LayoutNode node);
    /// Records the grid of a table whose cells are among the slide's nodes.
    void addTable(PM::LayoutTable table) { tables_.push_back(std::move(table)); }
    /// Records a notice on the current slide unless an equal one is there.
    void warn(std::string_view code, std::string message, const std::optional<std::string>& elementID);

    /// The slide's nodes, tables and notices; each is left empty.
    std::vector<PM::LayoutNode> takeNodes();
    std::vector<PM::LayoutTable> takeTables();
    std::vector<PM::LayoutNotice> takeNotices() { return notices_.take(); }

    /// What text fields on the current slide evaluate against; asked only where a
    /// field is evaluated, as the system's time zone may have to be looked up.
    SlideCore::TextFieldContext fieldContext() const;

    const SlideCore::Presentation& presentation;
    const LayoutOptions options;
    /// The slide being laid out.
    SlideContext slide;
    /// The document's pictures.
    AssetStore assets;

private:
    std::int64_t nodeCount_ = 0;
    SlideNotices notices_;
    std::vector<PM::LayoutNode> nodes_;
    std::vector<PM::LayoutTable> tables_;
};

}  // namespace Orvessa::PresentationLayout
