/*
 * Reads a deck's inventory and master themes as two parallel jobs, then passes both results to the
 * audit engine.
 */
#include <PresentationThemeKit/DocumentAudit.hpp>

#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationInventory.hpp>
#include <PresentationModel/PresentationThemes.hpp>

#include <optional>

namespace PresentationThemeKit {

PresentationModel::ThemeAudit audit(const PPTXAdapter::PresentationDocument& document,
                                    const PresentationModel::AuditInputs& inputs) {
    // Each job fills just one of these two optionals, so the jobs share no written state and need
    // no lock.
    std::optional<PresentationModel::PresentationInventory> inventory;
    std::optional<PresentationModel::PresentationThemes> themes;
    // Job 0 is the inventory: the group rethrows the lowest-numbered failure, so its error wins.
    Platform::TaskGroup::forEach(2, [&](std::size_t job) {
        if (job == 0)
            inventory = document.inspect();
        else
            themes = document.themeSchemes();
    });
    // Reached only if neither job threw, so both optionals hold a value here.
    return AuditEngine::audit(*inventory, *themes, inputs);
}

}  // namespace PresentationThemeKit
