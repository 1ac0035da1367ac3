#include "PreservedPart.hpp"

#include <string>

#include <SlideCore/SlideError.hpp>

namespace SlideCore {

// The seam to the package reader: once the ZIP archive joins Preservation this
// becomes storage.archive().read(path). Until then no preserved package can be
// opened, so no part of one can be found.
SharedBytes readPreservedPart(const Preservation& /*storage*/, std::string_view path) {
    throw SlideError::missingPart(std::string(path));
}

}  // namespace SlideCore
