#pragma once
// A codec as registered: the implementation and an identity drawn at random
// when this value is made. Copies share the implementation and the identity;
// two Codec values made from equal implementations still differ in identity,
// which is how a save plan notices that its codec was replaced.
#include <memory>
#include <string>

#include <SlideCore/PresentationCodec.hpp>
#include <SlideCore/PresentationFormat.hpp>

namespace SlideCore {

class Codec {
public:
    /// Throws std::invalid_argument for a null implementation.
    explicit Codec(std::shared_ptr<const PresentationCodec> implementation);

    const PresentationCodec& implementation() const noexcept { return *implementation_; }
    /// A version 4 UUID in upper-case text, fixed for the life of this value.
    const std::string& identity() const noexcept { return identity_; }
    PresentationFormat format() const { return implementation_->format(); }

private:
    std::shared_ptr<const PresentationCodec> implementation_;
    std::string identity_;
};

}  // namespace SlideCore
