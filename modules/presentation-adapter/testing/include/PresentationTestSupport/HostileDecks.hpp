#pragma once
// Odd, hostile and unusual-but-valid decks, at least one for each kind of fault met on decks from
// elsewhere: a slide list naming one slide over and over, damaged parts that the byte-level
// scanners meet, parts stored in UTF-16, one part reached by two paths, packages that read well
// but cannot be written back, and references that point outside the package. Each says what a
// sound reader does with it, so tests walk them through every read, and a fuzzer may take their
// bytes as seeds.
#include <PresentationTestSupport/PresentationBuilder.hpp>

#include <string>
#include <vector>

namespace PresentationTestSupport {

struct HostileDeck {
    std::string name;
    Bytes bytes;
    // Where the deck is refused first ("open", "inspect", "preview" or "write"), empty when open,
    // every read, a preview and a write all succeed. Each later failure has the same cause.
    std::string refusedAt;
    std::string refusalCase;   // the case name of the refusal's PresentationThemeError
    std::string refusalNames;  // a text its part or detail holds: the real cause, named
};

std::vector<HostileDeck> hostileDecks();

// The deck the hostile decks are made from: one slide, and notes, with text set in Arial.
PresentationBuilder arialDeck();

// The generated text of a part of the deck (after overrides).
std::string partText(const PresentationBuilder& deck, const std::string& path);
// Overrides the part with its text where `from` (which must occur) is replaced by `to`.
void editPart(PresentationBuilder& deck, const std::string& path, const std::string& from, const std::string& to);
// The slide list naming the deck's first slide `times` times, all under its one relationship.
void listFirstSlide(PresentationBuilder& deck, int times);
// Overrides the part with its text stored as UTF-16 (little-endian, with a byte order mark), the
// declaration saying so.
void storeAsUTF16(PresentationBuilder& deck, const std::string& path);

}  // namespace PresentationTestSupport
