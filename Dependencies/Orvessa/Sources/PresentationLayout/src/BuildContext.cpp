#include "BuildContext.hpp"

#include <cmath>

#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <Platform/Dates.hpp>

namespace Orvessa::PresentationLayout {

namespace {

// Whether a transform scales its axes away from 1 (NaN never counts).
bool differsFromOne(double scale) {
    return std::fabs(scale - 1) > 1e-6;
}

bool inScaleRange(double scale) {
    return scale >= 1e-6 && scale <= 1e6;
}

}  // namespace

BuildContext::BuildContext(const SlideCore::Presentation& document, const LayoutOptions& layoutOptions)
    : presentation(document), options(layoutOptions), assets(document, layoutOptions.maxAssetBytes) {}

void BuildContext::startSlide(SlideContext started, std::vector<PM::LayoutNotice> inheritedNotices) {
    slide = std::move(started);
    nodes_.clear();
    tables_.clear();
    notices_.start(slide.slideID, std::move(inheritedNotices));
}

void BuildContext::add(PM::LayoutNode node) {
    if (nodeCount_ >= options.maxNodes) throw PM::LayoutError::limitExceeded("描画ノード数");
    if (node.text) {
        const auto& t = node.transform;
        const double sx = std::hypot(t.a, t.b);
        const double sy = std::hypot(t.c, t.d);
        if (differsFromOne(sx) || differsFromOne(sy)) {
            if (inScaleRange(sx) && inScaleRange(sy) && node.size.width * sx <= 1e6 && node.size.height * sy <= 1e6) {
                node.textScale = PM::LayoutSize{sx, sy};
                if (std::fabs(t.a * t.c + t.b * t.d) > sx * sy * 1e-6) {
                    warn("layout.groupTextSkew",
                         "縦横倍率の異なる回転グループの文字は、文字サイズを維持し、軸間の傾きを近似します。",
                         node.sourceElementID);
                }
            } else {
                warn("layout.groupTextScale",
                     "文字のグループ倍率が退化または上限外のため、図形と同じ変換で代替します。", node.sourceElementID);
            }
        }
    }
    ++nodeCount_;
    nodes_.push_back(std::move(node));
}

void BuildContext::warn(std::string_view code, std::string message, const std::optional<std::string>& elementID) {
    notices_.add(code, std::move(message), elementID);
}

std::vector<PM::LayoutNode> BuildContext::takeNodes() {
    std::vector<PM::LayoutNode> nodes = std::move(nodes_);
    nodes_.clear();
    return nodes;
}

std::vector<PM::LayoutTable> BuildContext::takeTables() {
    std::vector<PM::LayoutTable> tables = std::move(tables_);
    tables_.clear();
    return tables;
}

SlideCore::TextFieldContext BuildContext::fieldContext() const {
    if (options.fieldTimeZoneIdentifier) {
        return SlideCore::TextFieldContext{slide.slideNumber, options.fieldDate, options.fieldLocaleIdentifier,
                                           *options.fieldTimeZoneIdentifier};
    }
    static const std::string systemTimeZone = Platform::currentTimeZoneIdentifier();
    return SlideCore::TextFieldContext{slide.slideNumber, options.fieldDate, options.fieldLocaleIdentifier,
                                       systemTimeZone};
}

}  // namespace Orvessa::PresentationLayout
