#pragma once
// What the reading functions of one read share: the session over the opened
// package, the options, the parts that take precedence over the archive, the
// one warning collector, the table and expansion budgets and the diagrams
// being read. A fresh core, with a fresh collector and budgets, is made for
// every read, inspection, lazily read slide and master or layout reading.
// Copies share the collector and the budgets; cores made over one ReadSession
// share the opened package and the parts parsed for it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/OPCPackage.hpp>
#include <SlideCore/ReadOptions.hpp>
#include <SlideCore/WarningCollector.hpp>
#include <SlidePPTX/ReadSession.hpp>

namespace SlidePPTX {

/// Cells counted by every table read of one reader, against maxTableCells.
struct TableReadBudget {
    long long used = 0;

    /// Adds cells about to be read; throws limitExceeded when the total would
    /// pass maxTableCells.
    void spend(long long cells, const SlideCore::PackageLimits& limits);
};

/// Bytes of XML and relationship parts loaded by one reader, against
/// maxExpandedBytes: parts that many others point at (one notes part under
/// every slide) cannot make a small package expand without bound.
struct LoadedBytes {
    long long used = 0;
};

using Node = SlideCore::MarkupNode::Pointer;
/// A part's relationships by identifier.
using Relationships = SlideCore::OPCPackage::Relationships;

/// The first relationship of this (short) type in the map's order, whichever
/// reader asks, so every reader makes the same choice.
const SlideCore::Relationship* firstOfType(const Relationships& rels, std::string_view type);
/// The part path of that relationship; absent when there is none or it is external.
std::optional<SlideCore::CanonicalText> firstPath(const Relationships& rels, std::string_view type);

struct ReaderCore {
    /// A core over a session others may share; parts are parsed under the
    /// session's limits.
    ReaderCore(std::shared_ptr<const ReadSession> session, SlideCore::ReadOptions options);

    /// The part parsed as XML: from `extraParts` when it is there, else from
    /// the archive. Throws missingPart, limitExceeded when the parts this
    /// reader loaded would expand beyond maxExpandedBytes together, the
    /// package layer's and the XML parser's errors.
    SlideCore::MarkupNode::Pointer tree(std::string_view path) const;
    /// Whether the part is in `extraParts` or the archive.
    bool hasPart(std::string_view path) const;
    /// Adds a part about to be loaded to `loadedBytes`; throws limitExceeded
    /// when the total would pass maxExpandedBytes.
    void countLoaded(std::int64_t bytes) const;
    /// The relationships of a part ("" for the package itself): from
    /// `extraParts` when its relationship part is there, checked here, else
    /// the package layer's. An internal target need not exist. Throws
    /// invalidRelationship, limitExceeded, and the package layer's errors.
    Relationships relationships(std::string_view from) const;

    std::shared_ptr<const ReadSession> session;
    /// What the session keeps of the parts this reader loads.
    ReadSession::Keeping keeping = ReadSession::Keeping::sharedParts;
    SlideCore::SharedBytes data;
    /// The session's: copies of a reader share it rather than copy its lists.
    const SlideCore::OPCPackage& package;
    SlideCore::ReadOptions options;
    /// Parts that take precedence over the archive (installed slide clones).
    std::map<SlideCore::CanonicalText, SlideCore::Bytes> extraParts;
    std::map<SlideCore::CanonicalText, std::string> extraTypes;
    std::shared_ptr<SlideCore::WarningCollector> warnings = std::make_shared<SlideCore::WarningCollector>();
    std::shared_ptr<TableReadBudget> tableBudget = std::make_shared<TableReadBudget>();
    std::shared_ptr<LoadedBytes> loadedBytes = std::make_shared<LoadedBytes>();
    /// Data and drawing parts of the diagrams being read, outermost first.
    /// A saved drawing's shapes may hold diagrams again: one that leads back
    /// to a part on this list is a cycle, and nesting is capped.
    std::shared_ptr<std::vector<std::string>> diagramsInProgress = std::make_shared<std::vector<std::string>>();
};

}  // namespace SlidePPTX
