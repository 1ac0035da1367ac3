#pragma once
// The reader of one PPTX or PPTM package. A fresh reader, with a fresh
// warning collector and table budget, is made for every read, inspection,
// lazily read slide and master or layout reading. Every reading operation of
// the codec is a member, so each loads parts through `tree`, reports through
// the one collector and resolves relationships through `relationships`.
// Copies share the collector and the budget.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/WarningCollector.hpp>

namespace SlidePPTX {

/// Cells counted by every table read of one reader, against maxTableCells.
struct TableReadBudget {
    long long used = 0;
};

struct PPTXReader {
    /// Opens the package under the options' limits. Throws the package
    /// layer's SlideError values.
    static PPTXReader open(SlideCore::SharedBytes data, const SlideCore::ReadOptions& options);

    PPTXReader(SlideCore::SharedBytes data, SlideCore::OPCPackage package, SlideCore::ReadOptions options);

    /// The part parsed as XML: from `extraParts` when it is there, else from
    /// the archive. Throws missingPart, the package layer's and the XML
    /// parser's errors.
    SlideCore::MarkupNode::Pointer tree(std::string_view path) const;

    SlideCore::SharedBytes data;
    SlideCore::OPCPackage package;
    SlideCore::ReadOptions options;
    /// Parts that take precedence over the archive (installed slide clones).
    std::map<SlideCore::CanonicalText, SlideCore::Bytes> extraParts;
    std::map<SlideCore::CanonicalText, std::string> extraTypes;
    std::shared_ptr<SlideCore::WarningCollector> warnings = std::make_shared<SlideCore::WarningCollector>();
    std::shared_ptr<TableReadBudget> tableBudget = std::make_shared<TableReadBudget>();

    // Each group of reading operations below is defined in the source file
    // named after it.

    // ---- Codec and reading pipeline (Reader.cpp) ----

    // ---- Relationships, master and layout parts (SourcePartReading.cpp) ----

    // ---- Shape tree and slide parts (ShapeTreeReading.cpp, SlidePartReading.cpp) ----

    // ---- Colours, fills, lines, effects, custom geometry, style references, themes (ValueReading.cpp) ----

    // ---- Text bodies, text and paragraph properties, tables (TextReading.cpp, TableReading.cpp) ----

    // ---- Transitions, timing, media, comments, native features (AdvancedReading.cpp) ----

    // ---- Diagrams and charts (DiagramReading.cpp, ChartReading.cpp) ----

    // ---- Package reference inventory (Inventory.cpp) ----
};

}  // namespace SlidePPTX
