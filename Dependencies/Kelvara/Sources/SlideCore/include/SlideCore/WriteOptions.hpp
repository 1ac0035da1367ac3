#pragma once
// What a codec is asked to write with. No defaults of its own: callers say
// both. Its JSON form {"compress": bool, "strict": bool}, in sorted-key
// encoding, is what a save plan's options fingerprint hashes.
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct WriteOptions {
    WriteOptions(bool strict_, bool compress_) : strict(strict_), compress(compress_) {}

    /// A save that would produce any write warning is refused instead.
    bool strict;
    /// Parts written anew are deflated; otherwise stored.
    bool compress;

    friend bool operator==(const WriteOptions&, const WriteOptions&) = default;
};

JSONValue encodeJSON(const WriteOptions& options);
/// Both keys are required.
template <>
WriteOptions decodeJSON<WriteOptions>(const JSONValue& json);

}  // namespace SlideCore
