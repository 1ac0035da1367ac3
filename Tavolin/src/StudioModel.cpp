/*
 * Keeps the user's brand theme designs in memory, in a file and on an undo stack. Saving, deleting
 * and duplicating each edit a copy of the list and hand it to change, which installs it, writes it
 * out and pushes a step holding the lists before and after. Undo and redo go through restore,
 * which installs and writes a list but pushes nothing. Load the stored designs before the first
 * edit, since each write passes on the whole list in memory.
 */
#include <Tavolin/StudioModel.hpp>

#include <Platform/Identity.hpp>
#include <Platform/Text.hpp>
#include <Tavolin/ChangeNotification.hpp>
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Themes/ThemeDesignsFile.hpp>

#include <QPointer>
#include <QUndoStack>

#include <algorithm>

namespace Tavolin {

namespace {

using Themes::ThemeDesign;

// Our own sentence; the reader's text, which may quote the JSON library, is not for users.
std::string unreadableDesignsMessage(const Themes::ThemeDesignsFile::ReadResult& result) {
    std::string message = "Your saved brand themes could not be read, so My Themes starts empty.";
    if (result.setAsideAt)
        message += " The damaged file was kept in the same folder as \u201C" + result.setAsideAt->filename().string() +
                   "\u201D.";
    else
        message += " The file stays where it is and will not be written over.";
    return message;
}

std::string unwritableDesignsMessage() {
    return "Your brand themes could not be saved. The change stays in My Themes until the next save succeeds.";
}

// Compares by canonical equality rather than byte by byte, so uniqueName treats canonically equal
// spellings as the same name.
bool sameName(const ThemeDesign& design, const std::string& name) {
    return Platform::canonicallyEqual(design.name, name);
}

}  // namespace

/// One change on the window's undo stack: undo puts back the list before it,
/// redo the list after it. QUndoStack::push runs redo() at once, when the
/// model already holds the new list, so the first redo does nothing.
class StudioModel::Step final : public QUndoCommand {
public:
    Step(StudioModel& model, std::vector<ThemeDesign> before, std::vector<ThemeDesign> after)
        : model_(&model), before_(std::move(before)), after_(std::move(after)) {}

    void undo() override {
        if (model_) model_->restore(before_);
    }
    void redo() override {
        // Swallows only the call made by push; later calls reach restore.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        if (model_) model_->restore(after_);
    }

private:
    // Becomes null when the model is destroyed, so a step that outlives it on the window's stack
    // does nothing.
    QPointer<StudioModel> model_;
    std::vector<ThemeDesign> before_;
    std::vector<ThemeDesign> after_;
    bool pushed_ = true;
};

StudioModel::StudioModel(std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

void StudioModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &StudioModel::lastErrorChanged, lastError_, std::move(message));
}

void StudioModel::setDesigns(std::vector<ThemeDesign> designs) {
    setNotifying(this, &StudioModel::designsChanged, designs_, std::move(designs));
}

void StudioModel::load() {
    const auto file = folder_ ? Themes::ThemeDesignsFile(*folder_) : Themes::ThemeDesignsFile();
    // No file is the normal state before the first save, so it leaves the list alone and reports
    // no error.
    if (!std::filesystem::exists(file.path())) return;
    auto result = file.read();
    if (result.failure) {
        setLastError(unreadableDesignsMessage(result));
        return;
    }
    setDesigns(std::move(result.designs));
}

// A failed write becomes lastError_ instead of leaving as an exception, so change can still push
// its undo step. The list in memory stays as edited, and the next persist tries again with all of
// it.
void StudioModel::persist() {
    const auto file = folder_ ? Themes::ThemeDesignsFile(*folder_) : Themes::ThemeDesignsFile();
    try {
        file.write(designs_);
    } catch (const std::exception&) {
        setLastError(unwritableDesignsMessage());
    }
}

void StudioModel::change(std::vector<ThemeDesign> designs, QUndoStack* undoStack) {
    // Must be copied before setDesigns replaces the list, or undo would have nothing to go back
    // to.
    std::vector<ThemeDesign> before = designs_;
    setDesigns(std::move(designs));
    persist();
    // The stack takes ownership of the step. With a null stack the change is still made and
    // written, but cannot be undone.
    if (undoStack) undoStack->push(new Step(*this, std::move(before), designs_));
}

// A design with a known id is replaced where it stands, keeping its position; an unknown id is
// appended.
void StudioModel::save(const ThemeDesign& design, QUndoStack* undoStack) {
    auto designs = designs_;
    auto same = std::ranges::find_if(designs, [&](const ThemeDesign& held) { return held.id == design.id; });
    if (same != designs.end())
        *same = design;
    else
        designs.push_back(design);
    change(std::move(designs), undoStack);
}

void StudioModel::deleteDesign(const Themes::ThemeID& id, QUndoStack* undoStack) {
    auto designs = designs_;
    std::erase_if(designs, [&](const ThemeDesign& held) { return held.id == id; });
    change(std::move(designs), undoStack);
}

void StudioModel::duplicate(const Themes::ThemeID& id, QUndoStack* undoStack) {
    const auto original = std::ranges::find_if(designs_, [&](const ThemeDesign& held) { return held.id == id; });
    if (original == designs_.end()) return;
    ThemeDesign copy = *original;
    // The copy needs its own id, because save and deleteDesign find designs by id and would
    // otherwise confuse it with the original.
    copy.id = Themes::ThemeID(Platform::makeUUID());
    copy.name = uniqueName(original->name);
    auto designs = designs_;
    designs.push_back(std::move(copy));
    change(std::move(designs), undoStack);
}

// Counts up from 2 until a name is free: with "Blue" and "Blue 2" taken, "Blue" gives "Blue 3". A
// free base name is returned unchanged. Duplicating passes a name already in the list, so a copy
// always gets a number.
std::string StudioModel::uniqueName(const std::string& baseName) const {
    const auto taken = [this](const std::string& name) {
        return std::ranges::any_of(designs_, [&](const ThemeDesign& design) { return sameName(design, name); });
    };
    std::string candidate = baseName;
    for (int counter = 2; taken(candidate); ++counter) candidate = baseName + " " + std::to_string(counter);
    return candidate;
}

// Only builds the design; it joins the list when passed to save. The design, its font set and its
// colour scheme share one unique name, and the design and font set get separate ids.
ThemeDesign StudioModel::makeNewDesign() const {
    const std::string name = uniqueName(newDesignName);
    Themes::ThemeFontSet arial;
    arial.latin = Themes::FontName("Arial");
    Themes::ThemeColorScheme colors = defaultColorScheme();
    colors.setName(name);
    return ThemeDesign{
        .id = Themes::ThemeID(Platform::makeUUID()),
        .name = name,
        .fonts = {.id = Themes::ThemeID(Platform::makeUUID()), .name = name, .major = arial, .minor = arial},
        .colors = std::move(colors),
        .fontsSourceName = std::nullopt,
        .colorsSourceName = std::nullopt,
    };
}

void StudioModel::restore(std::vector<ThemeDesign> designs) {
    setDesigns(std::move(designs));
    persist();
}

}  // namespace Tavolin
