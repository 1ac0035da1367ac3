#pragma once
// Preview pictures of collection files, taken from the picture a package
// carries of itself ("docProps/thumbnail.jpeg", ".png", ...). Every read is
// bounded: the package, the picture's entry and the decoded image each have a
// cap, and anything over a cap, damaged or undecodable gives no picture.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QObject;

namespace Tavolin::AssetThumbnails {

/// A package at least this large is not read for its picture.
inline constexpr std::uint64_t packageSizeLimit = std::uint64_t{256} * 1024 * 1024;
/// A picture entry larger than this (uncompressed) is not inflated.
inline constexpr std::int64_t entrySizeLimit = std::int64_t{16} * 1024 * 1024;
/// A picture with more pixels than this is not decoded.
inline constexpr std::int64_t pixelLimit = std::int64_t{40} * 1000 * 1000;
/// Pictures are delivered no larger than this (600 by 400 points at scale 2), aspect kept.
inline constexpr int maxWidth = 1200;
inline constexpr int maxHeight = 800;

/// The package's own picture entry: the first "docProps/thumbnail.*" (any
/// case) of a format we decode; none when the package has no such entry.
std::optional<std::string> thumbnailEntry(const std::filesystem::path& package);

/// Reads and decodes the package's picture, blocking; none on any failure.
std::optional<QImage> read(const std::filesystem::path& package);

/// Decodes picture bytes within the pixel cap, scaled down to the maximum
/// size; none when they are no picture we decode.
std::optional<QImage> decode(const QByteArray& bytes);

/// Reads on a worker of the thumbnails' own and hands the result to `done`
/// on the GUI thread, where `context` lives; nothing arrives once `context` is gone.
void load(const std::filesystem::path& package, QObject* context, std::function<void(std::optional<QImage>)> done);

}  // namespace Tavolin::AssetThumbnails
