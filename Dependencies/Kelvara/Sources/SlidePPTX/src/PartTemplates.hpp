#pragma once
// The fixed pieces the writer builds new parts from: the content types of the
// parts it adds, the part names of a new package, and the XML every new shape
// tree, colour map and placeholder shape starts as.
#include <string>
#include <string_view>

namespace SlidePPTX {

namespace ContentType {
inline constexpr const char* presentation =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
inline constexpr const char* slideMaster =
    "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
inline constexpr const char* slideLayout =
    "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
inline constexpr const char* theme = "application/vnd.openxmlformats-officedocument.theme+xml";
inline constexpr const char* slide = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
inline constexpr const char* notesSlide = "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";
inline constexpr const char* notesMaster =
    "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml";
inline constexpr const char* core = "application/vnd.openxmlformats-package.core-properties+xml";
}  // namespace ContentType

// The parts of a new package.
inline constexpr const char* presentationPart = "ppt/presentation.xml";
inline constexpr const char* masterPart = "ppt/slideMasters/slideMaster1.xml";
inline constexpr const char* layoutPart = "ppt/slideLayouts/slideLayout1.xml";
inline constexpr const char* themePart = "ppt/theme/theme1.xml";
inline constexpr const char* corePropertiesPart = "docProps/core.xml";

/// The group-shape header every new shape tree opens with, id 1.
std::string shapeTreeHeader();
/// A master's colour map, each scheme colour mapped to its own slot.
std::string colorMap();
/// The override of a slide, layout or notes slide that follows its master's colour map.
std::string masterColorMapOverride();
/// A preset geometry without adjustments.
std::string presetGeometry(std::string_view preset);
/// A placeholder shape of this type and index with its shape properties (and text) `properties`.
std::string placeholderShape(std::string_view id, std::string_view type, std::string_view index,
                             std::string_view properties);

}  // namespace SlidePPTX
