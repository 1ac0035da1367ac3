#pragma once
// Small steps the ICU-backed text files share: UTF-8 into ICU's strings, and
// ICU's failures as exceptions.
#include <stdexcept>
#include <string>
#include <string_view>

#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace Platform::ICUText {

inline void throwOnFailure(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

inline icu::UnicodeString toUnicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

}  // namespace Platform::ICUText
