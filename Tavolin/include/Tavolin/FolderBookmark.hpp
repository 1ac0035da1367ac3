#pragma once
// The remembered connection to a folder the user chose, and the start of its
// use. The data is the folder's canonical path: resolving it canonicalises it
// again, and data that no longer canonicalises to itself (a link or parent
// folder replaced since) is stale and should be made anew. There is no
// sandbox to ask, so starting access only checks that the folder is one this
// user may list and enter.
#include <QByteArray>

#include <filesystem>
#include <optional>

namespace Tavolin::FolderBookmark {

struct Resolution {
    std::filesystem::path folder;
    /// The data no longer names the folder as it is now.
    bool isStale = false;

    bool operator==(const Resolution&) const = default;
};

/// Data that finds the folder again; none when the path does not resolve.
std::optional<QByteArray> make(const std::filesystem::path& folder);

/// The folder the data names; none when it names nothing that exists.
std::optional<Resolution> resolve(const QByteArray& data);

/// True when the path is a folder this user may list and enter.
bool startAccess(const std::filesystem::path& folder);

}  // namespace Tavolin::FolderBookmark
