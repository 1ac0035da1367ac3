// Editing a read PPTX or PPTM deck: the writer patches the source parts of the
// read package and the cloner copies a slide with every part it reaches, so
// both walk XML and relationships someone else wrote. The first two bytes of
// the input pick which edits are made, one bit each; the rest is the deck,
// either a package or, when the top bit is set, its parts as names and
// contents separated by NUL bytes, zipped here so that mutations of the XML
// are not all refused for a broken CRC. An edit or a write the engine refuses
// with SlideError is an expected outcome; a written deck the reader then
// refuses, or one with other slides than the model it was written from, is a
// finding.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/ZIPWriter.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include "DeckInput.hpp"

namespace {

using namespace SlideCore;
using SlidePPTX::PPTXCodec;

Element* firstWhere(std::vector<Element>& elements, const std::function<bool(const Element&)>& wanted) {
    for (Element& element : elements) {
        if (wanted(element)) return &element;
        if (Element* inner = firstWhere(element.children, wanted)) return inner;
    }
    return nullptr;
}

TextRun* firstRun(TextBody& body) {
    for (Paragraph& paragraph : body.paragraphs)
        if (!paragraph.runs.empty()) return &paragraph.runs.front();
    return nullptr;
}

void setText(TextBody& body, std::string_view text) {
    if (TextRun* run = firstRun(body))
        run->text = text;
    else
        body = TextBody::fromPlainText(text);
}

// `read` is the deck as read, unchanged, for the import.
using Edit = std::function<void(Presentation& deck, const Presentation& read, const PPTXCodec& codec)>;

const std::vector<Edit>& edits() {
    static const std::vector<Edit> all = {
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            if (deck.slides.empty() || deck.slides[0].elements.empty()) return;
            Element& first = deck.slides[0].elements[0];
            Rect frame = first.frame.value_or(Rect{0, 0, 10, 10});
            frame.x += 12'700;
            first.frame = frame;
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            if (deck.slides.empty()) return;
            Element* shape = firstWhere(deck.slides[0].elements, [](const Element& e) { return e.text.has_value(); });
            if (shape) setText(*shape->text, "Edited");
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            for (Slide& slide : deck.slides) {
                Element* frame = firstWhere(slide.elements, [](const Element& e) {
                    return e.table && !e.table->rows.empty() && !e.table->rows[0].empty();
                });
                if (!frame) continue;
                setText(frame->table->rows[0][0].text, "Cell");
                return;
            }
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            if (!deck.slides.empty()) deck.slides.pop_back();
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            if (deck.slides.size() >= 2) std::swap(deck.slides.front(), deck.slides.back());
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) {
            Slide added;
            added.id = "fuzz-added";
            added.elements.emplace_back();
            added.elements.back().id = "2";
            added.elements.back().frame = Rect{0, 0, 12'700, 12'700};
            added.elements.back().text = TextBody::fromPlainText("Added");
            deck.slides.push_back(std::move(added));
        },
        [](Presentation& deck, const Presentation&, const PPTXCodec&) { deck.metadata.title = "Fuzz"; },
        [](Presentation& deck, const Presentation&, const PPTXCodec& codec) {
            if (!deck.slides.empty()) (void)codec.duplicateSlide(deck.slides[0].id.str(), deck, std::nullopt);
        },
        [](Presentation& deck, const Presentation& read, const PPTXCodec& codec) {
            if (!read.slides.empty()) (void)codec.importSlide(read.slides.back().id.str(), read, deck, 0, {});
        },
    };
    return all;
}

[[noreturn]] void finding(const char* what, const char* detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail);
    std::abort();
}

void editAndWrite(const PPTXCodec& codec, const SharedBytes& bytes, unsigned selector) {
    std::optional<Presentation> read;
    try {
        read = codec.read(bytes, Fuzz::deckOptions()).presentation;
    } catch (const SlideError&) {
        return;
    }
    Presentation deck = *read;
    for (std::size_t index = 0; index < edits().size(); ++index) {
        if (!(selector >> index & 1u)) continue;
        try {
            edits()[index](deck, *read, codec);
        } catch (const SlideError&) {
        }
    }
    WriteResult written({}, {});
    try {
        written = codec.write(deck, WriteOptions(false, true));
    } catch (const SlideError&) {
        return;
    }
    // Copies and added slides may take the output past the input's limits.
    std::optional<Presentation> reread;
    try {
        reread = codec.read(written.data, ReadOptions(PackageLimits{}, true)).presentation;
    } catch (const SlideError& error) {
        finding("the written deck does not read back", error.what());
    }
    if (reread->slides.size() != deck.slides.size()) finding("the written deck", "has another slide count");
}

constexpr unsigned partsBit = 1u << 15;

// "name\0content\0name\0content..." as a stored ZIP; a name without its
// content is dropped. Null when the writer refuses a name.
SharedBytes zipped(std::span<const std::uint8_t> list) {
    ZIPWriter::Parts parts;
    std::optional<std::string> name;
    while (!list.empty()) {
        const auto end = std::find(list.begin(), list.end(), std::uint8_t{0});
        const std::span<const std::uint8_t> field(list.begin(), end);
        if (name) {
            parts[CanonicalText(*name)] = Bytes(field.begin(), field.end());
            name.reset();
        } else {
            name.emplace(field.begin(), field.end());
        }
        list = list.subspan(field.size() + (end == list.end() ? 0 : 1));
    }
    try {
        return std::make_shared<const Bytes>(ZIPWriter::write(parts, false));
    } catch (const SlideError&) {
        return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned selector = data[0] | static_cast<unsigned>(data[1]) << 8;
    const SharedBytes bytes = selector & partsBit ? zipped({data + 2, size - 2}) : Fuzz::deck(data + 2, size - 2);
    if (!bytes) return 0;
    for (const bool macroEnabled : {false, true}) editAndWrite(PPTXCodec(macroEnabled), bytes, selector);
    return 0;
}
