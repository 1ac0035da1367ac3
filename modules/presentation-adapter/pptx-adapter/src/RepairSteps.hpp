#pragma once
// The repair steps that run before the typography rules, in the order the repair pass runs them.
// Each takes the whole plan, reads the document, and hands back byte patches per part with the
// effects the preview lists; none changes the document. Each throws its own refusals as
// PresentationThemeError (a conflict in the plan is validationFailed, an edit the package cannot
// carry writeFailed) and lets the byte scanners' malformed-XML OOXMLError through.
#include "MasterChanges.hpp"
#include "StepPatches.hpp"
#include "ThemePatches.hpp"

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/ExternalLink.hpp>

#include <cstdint>

namespace PresentationModel {
struct RepairPlan;
}

namespace PPTXAdapter {

class PresentationDocument;

// 1. The plan's theme changes: each master's "a:fontScheme" and/or "a:clrScheme" replaced whole.
// Throws invalidPackage for an unknown master, validationFailed for two changes of one theme
// part, invalidTheme for a theme without the scheme to replace. (ThemeChanges.cpp)
ThemePatches themeChangePatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan);

// 2. The plan's bulk font rules applied to the theme fonts of every master's theme, with a
// Japanese supplemental entry inserted where a Japanese rule names one and the theme has none.
// Throws validationFailed when the plan changes one value twice, inserts two Japanese entries
// into one font set, or also replaces the font scheme it rewrites. (ThemeFontRewrite.cpp)
ThemePatches themeFontPatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan);

// 3. The plan's link changes: retargets external relationships, changing only Target values.
// Refuses with writeFailed, or validationFailed for an address a part cannot store.
// (LinkChangeStep.cpp)
StepPatches<PresentationModel::LinkEffect> linkPatches(const PresentationDocument& document,
                                                       const PresentationModel::RepairPlan& plan);

// 4. The plan's property changes: replaces or adds top-level elements of the two property parts,
// never a part. Refuses with writeFailed, or validationFailed for a value XML cannot hold.
// (PropertyChangeStep.cpp)
StepPatches<PresentationModel::PropertyEffect> propertyPatches(const PresentationDocument& document,
                                                               const PresentationModel::RepairPlan& plan);

// 5. The master step: checks the plan's removals and merges against the deck and gives the
// patches, the parts to delete and one effect per master that goes. Conflicts in the plan are
// validationFailed; nothing is returned in part. (MasterRemovals.cpp)
MasterChanges masterPatches(const PresentationDocument& document, const PresentationModel::RepairPlan& plan);

// 6. The plan's slides to reveal: sets show="1" on each; the effects are the revealed numbers in
// slide order. Refuses with validationFailed unless every requested slide is hidden.
// (HiddenSlides.cpp)
StepPatches<std::int64_t> revealPatches(const PresentationDocument& document,
                                        const PresentationModel::RepairPlan& plan);

}  // namespace PPTXAdapter
