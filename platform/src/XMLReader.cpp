#include "XMLReader.hpp"

#include "Platform/UTF8.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::XMLReader {

namespace {

// Unwinds the read when the document holds something this reader leaves to expat.
struct GiveUp {};

enum ByteClass : std::uint8_t {
    plain = 1,      // text that needs no further look: ASCII, tab and line feed, but none of < & ] CR
    nameStart = 2,  // ASCII only: anything beyond is left to expat
    nameChar = 4,
    space = 8,
    plainValue = 16,  // attribute value bytes that need no further look: ASCII but none of < & " '
};

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned byte = 0x20; byte < 0x80; ++byte) classes[byte] = plain;
    classes['\t'] = classes['\n'] = plain;
    classes['<'] = classes['&'] = classes[']'] = 0;
    for (unsigned byte = 'a'; byte <= 'z'; ++byte) classes[byte] |= nameStart | nameChar;
    for (unsigned byte = 'A'; byte <= 'Z'; ++byte) classes[byte] |= nameStart | nameChar;
    for (unsigned byte = '0'; byte <= '9'; ++byte) classes[byte] |= nameChar;
    classes['_'] |= nameStart | nameChar;
    classes[':'] |= nameStart | nameChar;
    classes['.'] |= nameChar;
    classes['-'] |= nameChar;
    for (unsigned char byte : {' ', '\t', '\n', '\r'}) classes[byte] |= space;
    for (unsigned byte = 0x20; byte < 0x80; ++byte)
        if (byte != '<' && byte != '&' && byte != '"' && byte != '\'') classes[byte] |= plainValue;
    return classes;
}

constexpr std::array<std::uint8_t, 256> byteClasses = makeByteClasses();

constexpr std::size_t longestReference = 12;  // "&#x10FFFF;" with room for leading zeros
constexpr std::size_t mostAttributes = 64;

bool isXMLCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct RawAttribute {
    std::string_view name;
    std::string_view value;  // as written, when nothing needed decoding
    std::size_t offset;      // else where the decoded value sits in the decoded values
    std::size_t length;
    bool isDecoded;
};

// What a read keeps between tags. Each thread keeps one set, so a part costs no allocations once
// the thread has read a few; a read started from a handler during a read gets a set of its own.
struct Buffers {
    std::vector<std::string_view> open;
    std::vector<RawAttribute> raw;
    std::string values;
    std::vector<XMLAttributeView> views;
    std::string decoded;
    bool inUse = false;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, XMLEventHandler& handler, std::size_t maxDepth, Buffers& buffers)
        : data_(reinterpret_cast<const char*>(bytes.data())),
          size_(bytes.size()),
          handler_(handler),
          maxDepth_(maxDepth),
          open_(buffers.open),
          raw_(buffers.raw),
          values_(buffers.values),
          views_(buffers.views),
          decoded_(buffers.decoded) {
        open_.clear();
    }

    void run() {
        if (has("\xEF\xBB\xBF")) position_ = 3;
        if (has("<?xml") && position_ + 5 < size_ && isClass(position_ + 5, space)) declaration();
        misc();
        if (position_ == size_) throw GiveUp();
        element();
        misc();
        if (position_ != size_) throw GiveUp();
    }

private:
    std::uint8_t byteAt(std::size_t offset) const { return static_cast<std::uint8_t>(data_[offset]); }
    bool isClass(std::size_t offset, std::uint8_t mask) const { return (byteClasses[byteAt(offset)] & mask) != 0; }

    bool has(std::string_view text) const {
        return size_ - position_ >= text.size() && std::memcmp(data_ + position_, text.data(), text.size()) == 0;
    }

    void expect(std::string_view text) {
        if (!has(text)) throw GiveUp();
        position_ += text.size();
    }

    std::size_t skipSpaces() {
        const std::size_t start = position_;
        while (position_ < size_ && isClass(position_, space)) ++position_;
        return position_ - start;
    }

    std::string_view name() {
        const std::size_t start = position_;
        if (position_ == size_ || !isClass(position_, nameStart)) throw GiveUp();
        ++position_;
        while (position_ < size_ && isClass(position_, nameChar)) ++position_;
        return {data_ + start, position_ - start};
    }

    // The offset of the first occurrence of text at or after from; gives up when there is none.
    std::size_t find(std::string_view text, std::size_t from) const {
        const std::size_t found = std::string_view(data_, size_).find(text, from);
        if (found == std::string_view::npos) throw GiveUp();
        return found;
    }

    // The length of the well-formed UTF-8 sequence of an allowed character at offset.
    std::size_t sequenceAt(std::size_t offset) const {
        const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(std::string_view(data_, size_), offset);
        if (!decoded.valid || !isXMLCharacter(decoded.scalar)) throw GiveUp();
        return decoded.length;
    }

    // Checks that the bytes hold only characters XML allows.
    void checkCharacters(std::size_t from, std::size_t to) const {
        for (std::size_t p = from; p < to;) {
            const std::uint8_t byte = byteAt(p);
            if (byte >= 0x80)
                p += sequenceAt(p);
            else if (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r')
                ++p;
            else
                throw GiveUp();
        }
    }

    // version, then encoding (UTF-8 only) and standalone, each optional, in this order.
    void declaration() {
        position_ += 5;
        if (pseudoAttribute("version") != "1.0") throw GiveUp();
        std::string_view value = pseudoAttribute("encoding");
        if (!value.empty() && !equalsIgnoringASCIICase(value, "UTF-8")) throw GiveUp();
        value = pseudoAttribute("standalone");
        if (!value.empty() && value != "yes" && value != "no") throw GiveUp();
        skipSpaces();
        expect("?>");
    }

    // The value of the pseudo-attribute when it comes next, else empty (an empty value gives up).
    std::string_view pseudoAttribute(std::string_view attribute) {
        const std::size_t start = position_;
        if (skipSpaces() == 0 || !has(attribute)) {
            position_ = start;
            return {};
        }
        position_ += attribute.size();
        skipSpaces();
        expect("=");
        skipSpaces();
        if (position_ == size_ || (byteAt(position_) != '"' && byteAt(position_) != '\'')) throw GiveUp();
        const char quote = data_[position_];
        const std::size_t end = find(std::string_view(&quote, 1), position_ + 1);
        const std::string_view value(data_ + position_ + 1, end - position_ - 1);
        if (value.empty()) throw GiveUp();
        for (std::size_t p = position_ + 1; p < end; ++p)
            if (!isClass(p, nameChar)) throw GiveUp();
        position_ = end + 1;
        return value;
    }

    static bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }

    // White space, comments and processing instructions around the root.
    void misc() {
        for (;;) {
            skipSpaces();
            if (position_ == size_) return;
            if (byteAt(position_) != '<') throw GiveUp();
            if (has("<!--"))
                comment();
            else if (has("<?"))
                processingInstruction();
            else
                return;
        }
    }

    void comment() {
        const std::size_t start = position_ + 4;
        const std::size_t dashes = find("--", start);
        if (dashes + 2 == size_ || byteAt(dashes + 2) != '>') throw GiveUp();
        checkCharacters(start, dashes);
        position_ = dashes + 3;
    }

    void processingInstruction() {
        position_ += 2;
        const std::string_view target = name();
        if (equalsIgnoringASCIICase(target, "xml")) throw GiveUp();
        if (has("?>")) {
            position_ += 2;
            return;
        }
        if (skipSpaces() == 0) throw GiveUp();
        const std::size_t end = find("?>", position_);
        checkCharacters(position_, end);
        position_ = end + 2;
    }

    // The root element and everything in it.
    void element() {
        startTag();
        while (!open_.empty()) {
            text();
            if (position_ + 1 >= size_) throw GiveUp();
            const std::uint8_t next = byteAt(position_ + 1);
            if (next == '/') {
                endTag();
            } else if (next == '!') {
                if (has("<!--"))
                    comment();
                else if (has("<![CDATA["))
                    cdata();
                else
                    throw GiveUp();
            } else if (next == '?') {
                processingInstruction();
            } else {
                startTag();
            }
        }
    }

    void startTag() {
        ++position_;
        const std::string_view element = name();
        raw_.clear();
        values_.clear();
        for (;;) {
            const std::size_t spaces = skipSpaces();
            if (position_ == size_) throw GiveUp();
            const std::uint8_t byte = byteAt(position_);
            if (byte == '>' || byte == '/') {
                if (byte == '/') {
                    ++position_;
                    expect(">");
                } else {
                    ++position_;
                }
                if (open_.size() >= maxDepth_) throw GiveUp();
                handler_.startElement(element, attributeList());
                if (byte == '/')
                    handler_.endElement(element);
                else
                    open_.push_back(element);
                return;
            }
            if (spaces == 0) throw GiveUp();
            attribute();
        }
    }

    void attribute() {
        const std::string_view attributeName = name();
        // Repeats are found by comparing with every earlier attribute, so a long list goes to expat.
        if (raw_.size() == mostAttributes) throw GiveUp();
        for (const RawAttribute& earlier : raw_)
            if (earlier.name == attributeName) throw GiveUp();
        skipSpaces();
        expect("=");
        skipSpaces();
        if (position_ == size_) throw GiveUp();
        const std::uint8_t quote = byteAt(position_);
        if (quote != '"' && quote != '\'') throw GiveUp();
        const std::size_t start = ++position_;
        bool decoded = false;
        for (;;) {
            while (position_ < size_ && isClass(position_, plainValue)) ++position_;
            if (position_ == size_) throw GiveUp();
            const std::uint8_t byte = byteAt(position_);
            if (byte == quote) break;
            if (byte == '<') throw GiveUp();
            if (byte == '&' || byte == '\t' || byte == '\n' || byte == '\r') {
                decoded = true;
                ++position_;
            } else if (byte >= 0x80) {
                position_ += sequenceAt(position_);
            } else if (byte >= 0x20) {
                ++position_;
            } else {
                throw GiveUp();
            }
        }
        const std::string_view value(data_ + start, position_ - start);
        ++position_;
        if (!decoded) {
            raw_.push_back({attributeName, value, 0, 0, false});
            return;
        }
        // Without a document type every attribute is CDATA: each white-space character, and each
        // CR LF pair, reads as one space; references are decoded after that and kept as they are.
        const std::size_t offset = values_.size();
        for (std::size_t i = 0; i < value.size();) {
            const char c = value[i];
            if (c == '&') {
                i += reference(value, i, values_);
            } else if (c == '\r') {
                values_ += ' ';
                i += i + 1 < value.size() && value[i + 1] == '\n' ? 2 : 1;
            } else {
                values_ += c == '\t' || c == '\n' ? ' ' : c;
                ++i;
            }
        }
        raw_.push_back({attributeName, {}, offset, values_.size() - offset, true});
    }

    XMLAttributeList attributeList() {
        views_.clear();
        for (const RawAttribute& attribute : raw_)
            views_.push_back({attribute.name, attribute.isDecoded
                                                  ? std::string_view(values_).substr(attribute.offset, attribute.length)
                                                  : attribute.value});
        return XMLAttributeList(views_);
    }

    // Appends the replacement of the reference at text[at] (an "&") to out; returns its length.
    static std::size_t reference(std::string_view text, std::size_t at, std::string& out) {
        // References are short: the search stops soon, so many "&" cost no more than the text.
        const std::size_t semicolon = text.substr(0, at + longestReference).find(';', at + 1);
        if (semicolon == std::string_view::npos) throw GiveUp();
        const std::string_view body = text.substr(at + 1, semicolon - at - 1);
        static constexpr std::pair<std::string_view, char> predefined[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, replacement] : predefined) {
            if (body == entity) {
                out += replacement;
                return semicolon - at + 1;
            }
        }
        if (body.size() < 2 || body[0] != '#') throw GiveUp();
        const bool hexadecimal = body[1] == 'x';
        const std::string_view digits = body.substr(hexadecimal ? 2 : 1);
        if (digits.empty()) throw GiveUp();
        std::uint32_t value = 0;
        for (const char c : digits) {
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (hexadecimal && c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (hexadecimal && c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                throw GiveUp();
            value = value * (hexadecimal ? 16 : 10) + digit;
            if (value > 0x10FFFF) throw GiveUp();
        }
        if (!isXMLCharacter(value)) throw GiveUp();
        Platform::UTF8::appendScalar(out, value);
        return semicolon - at + 1;
    }

    // Character data up to the next markup. Line ends read as one line feed, as expat reads them.
    void text() {
        std::size_t start = position_;
        for (;;) {
            while (position_ < size_ && isClass(position_, plain)) ++position_;
            if (position_ == size_) throw GiveUp();
            const std::uint8_t byte = byteAt(position_);
            if (byte == '<') break;
            if (byte == '&') {
                deliver(start, position_);
                decoded_.clear();
                position_ += reference(std::string_view(data_, size_), position_, decoded_);
                handler_.characters(decoded_);
                start = position_;
            } else if (byte == '\r') {
                deliver(start, position_);
                handler_.characters("\n");
                position_ += position_ + 1 < size_ && byteAt(position_ + 1) == '\n' ? 2 : 1;
                start = position_;
            } else if (byte == ']') {
                if (has("]]>")) throw GiveUp();
                ++position_;
            } else if (byte >= 0x80) {
                position_ += sequenceAt(position_);
            } else {
                throw GiveUp();
            }
        }
        deliver(start, position_);
    }

    void cdata() {
        const std::size_t start = position_ + 9;
        const std::size_t end = find("]]>", start);
        checkCharacters(start, end);
        std::size_t piece = start;
        for (std::size_t p = start; p < end; ++p) {
            if (data_[p] != '\r') continue;
            deliver(piece, p);
            handler_.characters("\n");
            if (p + 1 < end && data_[p + 1] == '\n') ++p;
            piece = p + 1;
        }
        deliver(piece, end);
        position_ = end + 3;
    }

    void endTag() {
        position_ += 2;
        const std::string_view element = name();
        skipSpaces();
        expect(">");
        if (element != open_.back()) throw GiveUp();
        open_.pop_back();
        handler_.endElement(element);
    }

    void deliver(std::size_t from, std::size_t to) {
        if (to > from) handler_.characters(std::string_view(data_ + from, to - from));
    }

    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    XMLEventHandler& handler_;
    std::size_t maxDepth_;
    std::vector<std::string_view>& open_;  // names of the open elements
    std::vector<RawAttribute>& raw_;
    std::string& values_;  // decoded attribute values of the current tag
    std::vector<XMLAttributeView>& views_;
    std::string& decoded_;
};

}  // namespace

bool read(std::span<const std::uint8_t> bytes, XMLEventHandler& handler, std::size_t maxDepth) {
    thread_local Buffers threadBuffers;
    Buffers ownBuffers;
    Buffers& buffers = threadBuffers.inUse ? ownBuffers : threadBuffers;
    buffers.inUse = true;
    struct Release {
        Buffers& buffers;
        ~Release() { buffers.inUse = false; }
    } release{buffers};
    try {
        Reader(bytes, handler, maxDepth, buffers).run();
        return true;
    } catch (const GiveUp&) {
        return false;
    }
}

}  // namespace Platform::XMLReader
