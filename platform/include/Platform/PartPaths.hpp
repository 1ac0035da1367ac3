#pragma once
// Part paths of a ZIP package: relationship targets resolved against the part
// they are written in, as package paths without a leading "/". Every reader of
// a package resolves its targets here, and words a refusal in its own terms.
#include <optional>
#include <string>
#include <string_view>

namespace Platform::PartPaths {

/// Why a target names no part of the package.
enum class Failure {
    invalidCharacter,  // a backslash, NUL, "?" or ":" as written (a scheme, a query, a Windows path)
    invalidEncoding,   // a bad "%XX" escape, bytes that are not UTF-8, or one of those characters (or "#") escaped
    escapesRoot,       // ".." above the package root
    empty,             // nothing left once "." and ".." are walked
};

/// A resolved part path, or why there is none.
struct Resolution {
    std::string path;
    std::optional<Failure> failure;

    explicit operator bool() const noexcept { return !failure; }
};

/// "%XX" sequences turned back into bytes. Nothing when a "%" is not followed
/// by two hexadecimal digits or the result is not valid UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);

/// The part that `target` names, written in the part `source` (the empty path
/// for the package itself). A fragment ("#...") is dropped; what precedes it is
/// percent-decoded; a target starting with "/" starts at the root, any other at
/// the source's folder; empty segments and "." are skipped and ".." goes up.
Resolution resolve(std::string_view target, std::string_view source);

}  // namespace Platform::PartPaths
