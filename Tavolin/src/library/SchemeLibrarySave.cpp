#include <Tavolin/library/SchemeLibrarySave.hpp>

#include <Tavolin/LibraryModel.hpp>

#include <Platform/Text.hpp>

#include <QPointer>

#include <memory>

namespace Tavolin {

namespace {

using Path = std::filesystem::path;
using Reply = SchemeEditorState::Reply;

template <class Scheme>
using SaveNew = void (LibraryModel::*)(const Scheme&, const std::string&, LibraryModel::Completion<Path>);
template <class Scheme>
using Update = void (LibraryModel::*)(const Path&, const Scheme&, LibraryModel::Completion<std::optional<Path>>);

template <class Scheme>
std::function<void(const std::string&, const Scheme&, Reply)> saveAction(LibraryModel& model,
                                                                         const SchemeEditorMode<Scheme>& mode,
                                                                         SaveNew<Scheme> saveNew,
                                                                         Update<Scheme> update) {
    QPointer<LibraryModel> library(&model);
    const auto* edit = std::get_if<typename SchemeEditorMode<Scheme>::Edit>(&mode.value);
    if (!edit)
        return [library, saveNew](const std::string& name, const Scheme& scheme, Reply reply) {
            if (!library) return reply(false);
            (library.data()->*saveNew)(scheme, name, [reply](std::optional<Path> file) { reply(file.has_value()); });
        };

    struct Place {
        Path file;
        std::string displayName;
    };
    auto place = std::make_shared<Place>(Place{edit->stored.fileURL, edit->stored.displayName});
    return [library, update, place](const std::string& name, const Scheme& scheme, Reply reply) {
        if (!library) return reply(false);
        auto rewrite = [library, update, scheme, reply](const Path& file) {
            if (!library) return reply(false);
            (library.data()->*update)(
                file, scheme, [reply](std::optional<std::optional<Path>> backup) { reply(backup.has_value()); });
        };
        if (Platform::canonicallyEqual(name, place->displayName)) return rewrite(place->file);
        library->rename(place->file, name, [place, name, rewrite, reply](std::optional<Path> renamed) {
            if (!renamed) return reply(false);
            *place = {*renamed, name};
            rewrite(*renamed);
        });
    };
}

}  // namespace

ColorSchemeEditor::SaveAction librarySaveAction(LibraryModel& model, const ColorSchemeEditor::Mode& mode) {
    return saveAction<Themes::ThemeColorScheme>(model, mode, &LibraryModel::saveColorScheme,
                                                &LibraryModel::updateColorScheme);
}

FontSchemeEditor::SaveAction librarySaveAction(LibraryModel& model, const FontSchemeEditor::Mode& mode) {
    return saveAction<Themes::ThemeFontScheme>(model, mode, &LibraryModel::saveFontScheme,
                                               &LibraryModel::updateFontScheme);
}

}  // namespace Tavolin
