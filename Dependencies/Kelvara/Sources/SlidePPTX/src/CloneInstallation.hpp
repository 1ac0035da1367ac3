#pragma once
// Installing duplicated and imported slides: the parts their clone records
// carry go into the output, their links to other slides are aimed at the
// parts those slides are written to, copied masters are listed in the
// presentation part, and the layouts of copied masters get ids no other
// master or layout uses.
#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// Puts the parts of every clone record into the output with their content
/// types, and the record's slide part into slidePaths. Throws
/// SlideError::unsafeEdit when two records, or a record and a part written
/// earlier, give one name different bytes.
void installClones(WriterCore& writer);
/// Aims each recorded link to another slide at the part that slide is
/// written to. Call once every slide has its part name. Throws
/// SlideError::unsafeEdit for a link of a slide still shown to a slide that
/// is gone or has no part, invalidRelationship for a missing relationship.
void resolveCloneLinks(WriterCore& writer);
/// Lists every copied slide master in the presentation part `root`, with a
/// relationship in `rels` (the presentation part's relationships) and an id
/// no master or layout uses; the caller stores both trees. Throws
/// SlideError::limitExceeded when no id is free.
void registerClonedMasters(const WriterCore& writer, SlideCore::MarkupNode& root, SlideCore::MarkupNode& rels,
                           bool strict);
/// Checks that every internal relationship of a copied part leads to a
/// part of the output. Throws SlideError::invalidRelationship or missingPart.
void validateCloneDependencies(const WriterCore& writer);
/// Gives the layouts of copied masters ids no other master or layout uses.
/// Throws SlideError::limitExceeded when no id is free.
void normalizeClonedLayoutIDs(WriterCore& writer);

}  // namespace SlidePPTX
