#include <Tavolin/StudioModel.hpp>

#include <Tavolin/ChangeNotification.hpp>
#include <Themes/ThemeDesignsFile.hpp>

namespace Tavolin {

namespace {

// Our own sentence; the reader's text, which may quote the JSON library, follows as a details line.
std::string unreadableDesignsMessage(const Themes::ThemeDesignsFile::ReadResult& result) {
    std::string message = "Your saved brand themes could not be read, so My Themes starts empty.";
    if (result.setAsideAt)
        message += " The damaged file was kept in the same folder as \u201C" + result.setAsideAt->filename().string() +
                   "\u201D.";
    else
        message += " The file stays where it is and will not be written over.";
    return message + "\nDetails: " + *result.failure;
}

}  // namespace

StudioModel::StudioModel(std::optional<std::filesystem::path> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

void StudioModel::setLastError(std::optional<std::string> message) {
    setNotifying(this, &StudioModel::lastErrorChanged, lastError_, std::move(message));
}

void StudioModel::load() {
    const auto file = folder_ ? Themes::ThemeDesignsFile(*folder_) : Themes::ThemeDesignsFile();
    if (!std::filesystem::exists(file.path())) return;
    auto result = file.read();
    if (result.failure) {
        setLastError(unreadableDesignsMessage(result));
        return;
    }
    setNotifying(this, &StudioModel::designsChanged, designs_, std::move(result.designs));
}

}  // namespace Tavolin
