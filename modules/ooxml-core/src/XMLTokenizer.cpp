/*
 * Walks the bytes of one XML part from front to back and calls a handler for each start and end
 * tag, with byte ranges into the original part. Comments, CDATA sections, processing instructions
 * and declarations are skipped, and text between tags is not reported. The walk checks the syntax
 * of single tags but not whether they nest or match. Each markup function takes the offset of its
 * "<" and returns the offset where the search for the next one resumes. Names and values passed to
 * the handler may lie in reused buffers, so they hold only until the next tag begins.
 */
#include <OOXMLCore/XMLTokenizer.hpp>

#include <OOXMLCore/OOXMLError.hpp>

#include <Platform/UTF8.hpp>

#include <array>
#include <cstring>
#include <vector>

namespace OOXMLCore::XMLTokenizer {

namespace {

// Bit flags, since one byte can belong to several classes. "/" and ">" do not end an attribute
// name, so the scan for one runs on to whitespace or "=".
enum ByteClass : std::uint8_t {
    whitespace = 1,
    tagNameEnd = 2,        // whitespace, "/", ">"
    attributeNameEnd = 4,  // whitespace, "="
};

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned char byte : {'\t', '\n', '\r', ' '}) classes[byte] = whitespace | tagNameEnd | attributeNameEnd;
    classes['/'] = tagNameEnd;
    classes['>'] = tagNameEnd;
    classes['='] = attributeNameEnd;
    return classes;
}

constexpr std::array<std::uint8_t, 256> byteClasses = makeByteClasses();

// Parses an unsigned 32-bit number: an optional "+", or a "-" before zeros only.
bool parseUInt32(std::string_view text, unsigned radix, std::uint32_t& result) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<unsigned>(c - 'a') + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<unsigned>(c - 'A') + 10;
        else
            return false;
        if (digit >= radix) return false;
        value = value * radix + digit;
        // Checking after every digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit arithmetic cannot wrap however long the text is.
        if (value > 0xFFFFFFFFULL) return false;
    }
    // "-0" is accepted as 0, while "-1" is refused.
    if (negative && value != 0) return false;
    result = static_cast<std::uint32_t>(value);
    return true;
}

// The replacement text of one reference name (between "&" and ";"), or false.
bool appendReference(std::string& out, std::string_view name) {
    if (name == "amp") {
        out += '&';
    } else if (name == "lt") {
        out += '<';
    } else if (name == "gt") {
        out += '>';
    } else if (name == "quot") {
        out += '"';
    } else if (name == "apos") {
        out += '\'';
    } else if (!name.empty() && name.front() == '#') {
        std::uint32_t value = 0;
        const bool hexadecimal = name.size() > 2 && (name[1] == 'x' || name[1] == 'X');
        // A failed hexadecimal parse falls through to the decimal one, which refuses the "x"
        // because its digit value 33 is not below 10.
        const bool parsed =
            (hexadecimal && parseUInt32(name.substr(2), 16, value)) || parseUInt32(name.substr(1), 10, value);
        // Surrogates and values above 0x10FFFF are not Unicode scalars and have no UTF-8 form.
        if (!parsed || (value >= 0xD800 && value < 0xE000) || value >= 0x110000) return false;
        Platform::UTF8::appendScalar(out, value);
    } else {
        return false;
    }
    return true;
}

// Decodes in a single pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
// A reference that appendReference does not know is copied through with its "&" and ";", as is a
// tail without a semicolon.
void appendDecodingReferences(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const auto ampersand = text.find('&');
        if (ampersand == std::string_view::npos) {
            out += text;
            return;
        }
        out += text.substr(0, ampersand);
        const auto semicolon = text.find(';', ampersand + 1);
        if (semicolon == std::string_view::npos) {
            out += text.substr(ampersand);
            return;
        }
        if (!appendReference(out, text.substr(ampersand + 1, semicolon - ampersand - 1)))
            out += text.substr(ampersand, semicolon - ampersand + 1);
        text.remove_prefix(semicolon + 1);
    }
}

// One walk over one part. Strings are made only for names that are not valid
// UTF-8 and for selected values that need decoding; those buffers are kept and
// reused for the rest of the walk.
class Walker {
public:
    Walker(std::span<const std::uint8_t> bytes, std::string_view partPath, const NameSet& attributeNames,
           const NameSet& inElements, EventHandler handler)
        : data_(reinterpret_cast<const char*>(bytes.data())),
          count_(bytes.size()),
          partPath_(partPath),
          attributeNames_(attributeNames),
          inElements_(inElements),
          handler_(handler) {}

    void run() {
        std::size_t position = 0;
        // Skips the UTF-8 byte order mark. Reported offsets still count from the first byte of the
        // part, mark included.
        if (count_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) position = 3;
        while (position < count_) {
            const void* found = std::memchr(data_ + position, '<', count_ - position);
            if (!found) return;
            const std::size_t l = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
            // markup() reads the byte after "<" without a check of its own, so that byte must
            // exist.
            if (l + 1 == count_) fail("'<' at end of part", l + 1);
            position = markup(l);
        }
    }

private:
    [[noreturn]] void fail(const char* message, std::size_t offset) const {
        throw OOXMLError::malformedXML(std::string(partPath_),
                                       std::string(message) + " at byte " + std::to_string(offset));
    }

    // The cast matters for bytes from 0x80 up: where char is signed they would turn into negative
    // table indices.
    std::uint8_t byteAt(std::size_t offset) const { return static_cast<std::uint8_t>(data_[offset]); }
    std::string_view view(std::size_t from, std::size_t to) const { return {data_ + from, to - from}; }

    bool hasAt(std::size_t offset, std::string_view text) const {
        // The offset is compared first because the unsigned subtraction would wrap if it lay past
        // the end.
        return offset <= count_ && count_ - offset >= text.size() &&
               std::memcmp(data_ + offset, text.data(), text.size()) == 0;
    }

    // Offset just after the first terminator at or after from.
    std::size_t skipPast(std::string_view terminator, std::size_t from, const char* message,
                         std::size_t faultOffset) const {
        const auto found =
            from <= count_ ? std::string_view(data_, count_).find(terminator, from) : std::string_view::npos;
        if (found == std::string_view::npos) fail(message, faultOffset);
        return found + terminator.size();
    }

    // Handles the markup that opens at l and returns where the walk goes on.
    std::size_t markup(std::size_t l) {
        const std::uint8_t next = byteAt(l + 1);
        if (next == '!') {
            // The search starts behind the opening "<!--", so its hyphens cannot serve as the
            // closing ones: "<!-->" does not end a comment.
            if (hasAt(l + 2, "--")) return skipPast("-->", l + 4, "unterminated comment", l + 1);
            if (hasAt(l + 2, "[CDATA[")) return skipPast("]]>", l + 9, "unterminated CDATA section", l + 1);
            return declaration(l);
        }
        if (next == '?') return skipPast("?>", l + 2, "unterminated processing instruction", l + 1);
        if (next == '/') return endTag(l);
        return startTag(l);
    }

    // Brackets are counted so that a ">" inside an internal subset does not end the declaration.
    // In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first ">" is met at depth 1 and passed over, the
    // second at depth 0.
    std::size_t declaration(std::size_t l) const {
        long depth = 0;
        for (std::size_t p = l + 1; p < count_; ++p) {
            const std::uint8_t byte = byteAt(p);
            if (byte == '[')
                ++depth;
            else if (byte == ']')
                --depth;
            else if (byte == '>' && depth <= 0)
                return p + 1;
        }
        fail("unterminated declaration", l + 1);
    }

    // Returns count_ when nothing ends the name, which callers must check before reading there.
    std::size_t nameEnd(std::size_t from) const {
        std::size_t p = from;
        while (p < count_ && !(byteClasses[byteAt(p)] & tagNameEnd)) ++p;
        return p;
    }

    std::size_t endTag(std::size_t l) {
        const std::size_t d = nameEnd(l + 2);
        const void* found = d < count_ ? std::memchr(data_ + d, '>', count_ - d) : nullptr;
        if (!found) fail("unterminated end tag", d);
        const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
        // Hands the buffers of the previous tag back for reuse, which has to happen before text()
        // may take one for this name.
        scratchUsed_ = 0;
        handler_(EndTag{text(view(l + 2, d)), range(l, close + 1)});
        return close + 1;
    }

    std::size_t skipWhitespace(std::size_t p) const {
        while (p < count_ && (byteClasses[byteAt(p)] & whitespace)) ++p;
        return p;
    }

    std::size_t startTag(std::size_t l) {
        const std::size_t nameStop = nameEnd(l + 1);
        if (nameStop == count_) fail("unterminated start tag", count_);
        scratchUsed_ = 0;
        attributes_.clear();
        const std::string_view name = text(view(l + 1, nameStop));
        // An empty inElements selects every element, whereas an empty attributeNames selects no
        // attribute. Attributes that are not selected are still parsed, so their syntax errors are
        // reported too.
        const bool selecting = !attributeNames_.empty() && (inElements_.empty() || inElements_.contains(name));

        std::size_t p = nameStop;
        for (;;) {
            p = skipWhitespace(p);
            if (p == count_) fail("unterminated start tag", count_);
            const std::uint8_t byte = byteAt(p);
            if (byte == '>') {
                handler_(StartTag{name, range(l, p + 1), false, attributes_});
                return p + 1;
            }
            if (byte == '/') {
                if (p + 1 == count_ || byteAt(p + 1) != '>') fail("stray '/' in start tag", p);
                handler_(StartTag{name, range(l, p + 2), true, attributes_});
                return p + 2;
            }
            // Each call consumes at least a name, "=" and two quotes or throws, so the loop always
            // advances. No whitespace is demanded between attributes.
            p = attribute(p, selecting);
        }
    }

    // Parses the attribute that starts at p and returns the offset after its closing quote.
    std::size_t attribute(std::size_t p, bool selecting) {
        std::size_t nameStop = p;
        while (nameStop < count_ && !(byteClasses[byteAt(nameStop)] & attributeNameEnd)) ++nameStop;
        if (nameStop == count_) fail("unterminated attribute name", count_);
        if (nameStop == p) fail("empty attribute name", p);

        std::size_t q = skipWhitespace(nameStop);
        if (q == count_ || byteAt(q) != '=') fail("attribute without '='", q);
        q = skipWhitespace(q + 1);
        if (q == count_ || (byteAt(q) != '"' && byteAt(q) != '\'')) fail("unquoted attribute value", q);

        const std::uint8_t quote = byteAt(q);
        const std::size_t valueStart = q + 1;
        // Only the matching quote ends the value, so a ">" or "/" inside it does not close the
        // tag. If the opening quote is the last byte, the search length is 0 and nothing is found.
        const void* found = std::memchr(data_ + valueStart, quote, count_ - valueStart);
        if (!found) fail("unterminated attribute value", count_);
        const std::size_t valueEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data_);

        // Names and values are checked and decoded only here, so elements outside the selection
        // cost no more than the scan.
        if (selecting) {
            const std::string_view name = text(view(p, nameStop));
            if (attributeNames_.contains(name))
                attributes_.push_back(
                    Attribute{name, decodedValue(view(valueStart, valueEnd)), range(valueStart, valueEnd), quote});
        }
        if (valueEnd + 1 == count_) fail("unterminated start tag", count_);
        return valueEnd + 1;
    }

    static ByteRange range(std::size_t lower, std::size_t upper) {
        return {static_cast<std::int64_t>(lower), static_cast<std::int64_t>(upper)};
    }

    // The bytes as UTF-8 text, invalid sequences replaced.
    std::string_view text(std::string_view raw) {
        // Valid text, the usual case, is a view straight into the part and needs no copy.
        if (Platform::UTF8::isValid(raw)) return raw;
        std::string& out = scratch();
        Platform::UTF8::appendReplacingInvalid(out, raw);
        return out;
    }

    // The range stored beside the value covers the raw bytes between the quotes, so its length can
    // differ: "a &amp; b" spans 9 bytes but decodes to 5. A value with both invalid UTF-8 and
    // references takes two buffers, since the second is filled while the first is being read.
    std::string_view decodedValue(std::string_view raw) {
        const std::string_view valid = text(raw);
        if (valid.find('&') == std::string_view::npos) return valid;
        std::string& out = scratch();
        appendDecodingReferences(out, valid);
        return out;
    }

    // A cleared buffer that stays put until the next tag begins.
    std::string& scratch() {
        if (scratchUsed_ == scratch_.size()) scratch_.push_back(std::make_unique<std::string>());
        std::string& buffer = *scratch_[scratchUsed_++];
        buffer.clear();
        return buffer;
    }

    const char* data_;
    std::size_t count_;
    std::string_view partPath_;
    // Held by reference, so both name sets must outlive the walker.
    const NameSet& attributeNames_;
    const NameSet& inElements_;
    EventHandler handler_;
    std::vector<Attribute> attributes_;
    // Each string has its own allocation because views into it are already handed out when the
    // vector grows. Moving the strings themselves could invalidate views of short ones, whose
    // characters may be stored inside the object.
    std::vector<std::unique_ptr<std::string>> scratch_;
    std::size_t scratchUsed_ = 0;
};

// Passed for both sets by the short overload of walk: with no attribute names nothing is selected,
// and start tags arrive with an empty attribute list.
const NameSet noNames;

}  // namespace

void walk(std::span<const std::uint8_t> bytes, std::string_view partPath, const NameSet& attributeNames,
          const NameSet& inElements, EventHandler handler) {
    Walker(bytes, partPath, attributeNames, inElements, handler).run();
}

void walk(std::span<const std::uint8_t> bytes, std::string_view partPath, EventHandler handler) {
    walk(bytes, partPath, noNames, noNames, handler);
}

}  // namespace OOXMLCore::XMLTokenizer
