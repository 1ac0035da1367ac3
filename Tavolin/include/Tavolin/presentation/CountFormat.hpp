#pragma once
// How the pages write counts: whole numbers, counted things and byte counts in
// the user's locale (the default QLocale unless one is given).
#include <QLocale>

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavolin {

/// A whole number with the locale's grouping: "12,345".
std::string formatCount(std::int64_t count, const QLocale& locale = QLocale());

/// A count and what it counts, the singular for one: "1 finding", "12,345 findings".
/// The words may carry the verb that agrees with them: "1 slide moves", "2 slides move".
std::string formatCount(std::int64_t count, std::string_view one, std::string_view other,
                        const QLocale& locale = QLocale());

/// A size as a file manager writes it, in decimal units chosen by size and
/// never with the exact byte figure beside it: "Zero bytes", "1 byte",
/// "999 bytes", "12 KB", "1.5 MB", "2.25 GB". Kilobytes are whole, megabytes
/// carry one decimal and larger units two, without trailing zeros; a value
/// that rounds up to 1000 of a unit is written in the next one.
std::string formatByteCount(std::int64_t bytes, const QLocale& locale = QLocale());

}  // namespace Tavolin
