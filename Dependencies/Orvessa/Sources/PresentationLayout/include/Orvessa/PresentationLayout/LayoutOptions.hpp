#pragma once
// The options a presentation is laid out under. The three limits are budgets
// of one whole document; a negative limit is refused before any slide is built.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <Orvessa/PresentationModel/SharedBytes.hpp>

namespace Orvessa::PresentationLayout {

struct LayoutOptions {
    /// The summed byte size of all picture data one document collects.
    std::int64_t maxAssetBytes;
    /// The number of layout nodes of the whole document.
    std::int64_t maxNodes;
    /// The source file's size, and the running total of package XML the
    /// inheritance resolver parses.
    std::int64_t maxFileBytes;
    /// When date fields of text are evaluated, in seconds since 1970-01-01 UTC.
    double fieldDate;
    std::string fieldLocaleIdentifier;
    /// Absent: the system's time zone, looked up when a date field is first
    /// evaluated (a slide without one never loads the calendars).
    std::optional<std::string> fieldTimeZoneIdentifier;
    /// Told, on the thread laying the slide out, the asset key and bytes of each picture
    /// a slide shows as soon as its node is built: a caller that draws the slide next can
    /// start decoding it while the rest is laid out. Unset, nobody is told.
    std::function<void(const std::string& assetKey, const PresentationModel::SharedBytes& bytes)> pictureShown{};
    /// Told, on the opening thread, how many parts the package holds as soon as that is known:
    /// for a file read in place, from its end record, before its directory is walked; else
    /// once it is opened. Either way before its presentation and slides are read: a caller
    /// can ready itself for a large deck's read.
    /// Only startSlide tells it. Unset, nobody is told.
    std::function<void(std::size_t partCount)> packageOpened{};
};

}  // namespace Orvessa::PresentationLayout
