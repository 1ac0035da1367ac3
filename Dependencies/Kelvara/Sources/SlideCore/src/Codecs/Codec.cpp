/*
 * Supplies the capabilities a codec reports by default and wraps a codec implementation in a Codec
 * with an identity of its own.
 */
#include "SlideCore/Codec.hpp"

#include <stdexcept>
#include <utility>

#include <Platform/Identity.hpp>

namespace SlideCore {

// Claims nothing beyond the format: with no operations listed, each lookup comes out unverified.
CodecCapabilities PresentationCodec::capabilities() const {
    return CodecCapabilities{.format = format(), .operations = {}, .notes = {}, .features = {}};
}

// The UUID is made anew here, so two Codecs built over the same implementation have different
// identities.
Codec::Codec(std::shared_ptr<const PresentationCodec> implementation)
    : implementation_(std::move(implementation)), identity_(Platform::makeUUID()) {
    if (!implementation_) throw std::invalid_argument("a codec needs an implementation");
}

}  // namespace SlideCore
