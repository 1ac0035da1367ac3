#pragma once
// Which package part names the engine reads and writes. The writer refuses
// every name its own reader would refuse, so a saved package always reopens.
#include <string_view>

namespace SlideCore::PartNameRules {

/// A ZIP entry name the reader accepts: valid UTF-8, not empty, no leading "/",
/// no backslash, NUL or ":", no "//", and no segment "." or "..". A trailing
/// "/" (a folder entry) is accepted.
bool isReadable(std::string_view name);

/// A readable name that is also a part, not a folder: no empty segment at all,
/// and at most 65,535 bytes.
bool isWritable(std::string_view name);

}  // namespace SlideCore::PartNameRules
