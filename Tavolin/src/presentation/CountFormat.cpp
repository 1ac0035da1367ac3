/*
 * Writes counts and byte sizes using the locale's number format, while the words and unit names
 * stay English. Byte sizes use decimal units, each 1000 times the one before.
 */
#include <Tavolin/presentation/CountFormat.hpp>

#include <array>
#include <cmath>

namespace Tavolin {

namespace {

struct Unit {
    const char* name;
    int fractionDigits;
};

// The digits are the most a unit may show after the decimal mark; trailing zeros are dropped when
// the value is written.
constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

}  // namespace

std::string formatCount(std::int64_t count, const QLocale& locale) {
    return locale.toString(static_cast<qlonglong>(count)).toStdString();
}

// Only exactly 1 takes the singular; 0 and negative counts take the other form.
std::string formatCount(std::int64_t count, std::string_view one, std::string_view other, const QLocale& locale) {
    return formatCount(count, locale) + " " + std::string(count == 1 ? one : other);
}

std::string formatByteCount(std::int64_t bytes, const QLocale& locale) {
    if (bytes == 0) return "Zero bytes";
    const std::string sign = bytes < 0 ? "-" : "";
    // The magnitude in unsigned arithmetic, so the smallest int64 has one too.
    const std::uint64_t magnitude =
        bytes < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    if (magnitude < 1000)
        return sign + locale.toString(static_cast<qulonglong>(magnitude)).toStdString() +
               (magnitude == 1 ? " byte" : " bytes");
    long double value = static_cast<long double>(magnitude);
    for (std::size_t index = 0; index < units.size(); ++index) {
        value /= 1000;
        const long double scale = std::pow(10.0L, units[index].fractionDigits);
        const double rounded = static_cast<double>(std::round(value * scale) / scale);
        // The rounded value is tested, not the raw one. 999,999 bytes are 999.999 KB, which rounds
        // to 1000, so the loop moves on and gives "1 MB" instead of "1000 KB".
        if (rounded < 1000 || index + 1 == units.size())
            return sign + locale.toString(rounded, 'f', QLocale::FloatingPointShortest).toStdString() + " " +
                   units[index].name;
    }
    return {};  // not reached: the last unit always answers
}

}  // namespace Tavolin
