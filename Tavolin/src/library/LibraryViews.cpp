#include <Tavolin/library/LibraryViews.hpp>

#include <Tavolin/LibraryModel.hpp>

namespace Tavolin::LibraryViews {

namespace {

MenuCommand item(std::string title, std::function<void()> action) {
    MenuCommand command;
    command.title = std::move(title);
    command.action = std::move(action);
    return command;
}

}  // namespace

std::vector<MenuCommand> schemeRowMenu(const SchemeRowActions& actions) {
    MenuCommand remove = item("Delete", actions.onDelete);
    remove.destructive = true;
    return {
        item("Edit\u2026", actions.onEdit),
        item("Rename\u2026", actions.onRename),
        item("Duplicate", actions.onDuplicate),
        item("Show in File Manager", actions.onReveal),
        MenuCommand::separator(),
        remove,
    };
}

std::vector<MenuCommand> libraryExtrasMenu(std::function<void()> showImporter,
                                           std::function<void(const std::filesystem::path&)> reveal) {
    return {
        item(importTitle, std::move(showImporter)),
        item(showBackupsTitle,
             [reveal = std::move(reveal)] {
                 if (reveal) reveal(LibraryModel::backupsFolder());
             }),
    };
}

std::vector<UnreadableRow> unreadableRows(const std::vector<Themes::UnreadableSchemeFile>& files) {
    std::vector<UnreadableRow> rows;
    rows.reserve(files.size());
    for (const auto& file : files) rows.push_back({file.fileURL.filename().string(), file.detail});
    return rows;
}

}  // namespace Tavolin::LibraryViews
