#pragma once
// Reading one part of a preserved source package: the one place the document
// model reaches into the package reader.
#include <string_view>

#include <SlideCore/Bytes.hpp>
#include <SlideCore/Preservation.hpp>

namespace SlideCore {

/// The part's expanded, checked bytes. Throws SlideError::missingPart(path)
/// when the package has no such part and SlideError::corruptedPackage when it
/// does not expand or fails its checks.
SharedBytes readPreservedPart(const Preservation& storage, std::string_view path);

}  // namespace SlideCore
