#pragma once
// Chooses the font for every character of a layout run. Each character is
// classed by script; the run's families for that script are tried in order
// (East Asian and complex-script families first where they apply, then the
// Latin one), and the first that exists and has glyphs for the character
// wins. When none serves, the system font for the script and language is used,
// or the installed face that covers the character. Bold and italic are taken
// from the family's faces where it has them. Consecutive characters with one
// font and one notice form one span.
//
// One resolver serves one text box: fonts found by name are kept for its
// lifetime, and names that do not exist are not looked up again.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

struct ResolvedFontSpan {
    /// One or more whole characters of the run, UTF-16.
    std::u16string text;
    Font font;
    /// Why the font differs from what the run asked for.
    std::optional<std::string> notice;
};

class FontResolver {
public:
    enum class Script { latin, japanese, eastAsian, complexScript };

    /// The run's text cut into spans in order; an empty text gives none.
    std::vector<ResolvedFontSpan> spans(const PresentationModel::LayoutRun& run);

    /// The font of that name at that size, absent when no such font is
    /// installed (nor a metric-compatible stand-in). Empty names and unresolved
    /// theme font references ("+mn-lt") give nothing. "SF Pro", "SF Pro Text"
    /// and "SF Pro Display" give the system font.
    std::optional<Font> named(const std::string& name, double size);

    /// The script class of one character under the run's language; absent for
    /// characters without one (most spaces, punctuation and symbols), which take
    /// the class of the character before them.
    static std::optional<Script> script(std::u16string_view character, const std::optional<std::string>& language);

    /// True when the font has a glyph for every scalar of `text`; controls,
    /// format characters and variation selectors need none.
    static bool covers(const Font& font, std::u16string_view text);

    /// Lower-cased, with everything removed that is not a letter, mark or number.
    static std::string normalized(std::string_view name);

    /// Same PostScript name, point size and traits.
    static bool sameFont(const Font& a, const Font& b);

    /// Keys are the family name, "/", and the size as a decimal ("Aptos/18.0").
    const std::map<std::string, Font>& cache() const { return cache_; }
    const std::set<std::string>& unavailable() const { return unavailable_; }

private:
    Font fallbackFont(Script script, std::u16string_view character, const std::optional<std::string>& language,
                      double size, const std::optional<std::string>& generic);

    std::map<std::string, Font> cache_;
    std::set<std::string> unavailable_;
};

}  // namespace Orvessa::PresentationRendering
