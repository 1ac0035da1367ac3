#pragma once
// One part's occurrences as the run property collector records them, before they join the
// deck's lists. Every part of a deck is held at once until the lists are joined, so what
// several occurrences share is kept once: each run-properties element (a site) holds its
// location, text role, shape and run preview, and an occurrence names its site by number. The
// part's kind and number and the faces theme references resolve to come from the part's job
// when the finished occurrences are built.
#include <PPTXAdapter/PartInventory.hpp>
#include <PPTXAdapter/PartJob.hpp>
#include <PresentationModel/PresentationInventory.hpp>

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

namespace PPTXAdapter {

struct CompactPartInventory {
    // A text a site does not have.
    static constexpr std::int32_t none = -1;

    struct Site {
        PresentationModel::RunPropertySite kind{};
        std::optional<PresentationModel::TextRole> textRole;
        std::int32_t partName = none;  // into partNames
        std::int32_t object = none;    // into objects
        std::int32_t preview = none;   // into previews
        std::optional<std::int64_t> paragraphIndex;
        std::optional<std::int64_t> runIndex;
        std::optional<std::int64_t> listLevel;
    };
    struct Font {
        std::uint32_t site = 0;
        Themes::FontScript script{};
        Themes::FontReference reference;
    };
    struct Language {
        std::uint32_t site = 0;
        PresentationModel::LanguageProperty property{};
        Themes::LanguageTag tag;
    };
    struct Color {
        std::uint32_t site = 0;
        PresentationModel::ColorReference color;
    };

    // The lists take their memory from `memory`; the texts inside them come from the heap.
    explicit CompactPartInventory(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : partNames(memory),
          objects(memory),
          previews(memory),
          sites(memory),
          fonts(memory),
          languages(memory),
          colors(memory) {}

    std::pmr::vector<PresentationModel::CanonicalText> partNames;
    std::pmr::vector<PresentationModel::ObjectContext> objects;
    std::pmr::vector<PresentationModel::CanonicalText> previews;
    std::pmr::vector<Site> sites;
    std::pmr::vector<Font> fonts;
    std::pmr::vector<Language> languages;
    std::pmr::vector<Color> colors;

    void clear();

    // The bytes the lists have room for, their texts left out.
    std::size_t capacityBytes() const;

    // The same records in lists of exactly their length taking their memory from `memory`; this
    // part's lists keep their storage, emptied of the moved records.
    CompactPartInventory movedTo(std::pmr::memory_resource* memory);

    // Builds the finished occurrences into the given slots, one per recorded occurrence of each
    // kind. Each occurrence's own value (face, tag, colour) is moved out; the texts of its site,
    // which other occurrences share, are copied.
    void moveInto(std::span<PresentationModel::FontOccurrence> fontSlots,
                  std::span<PresentationModel::LanguageOccurrence> languageSlots,
                  std::span<PresentationModel::ColorOccurrence> colorSlots, const PartJob& job);

    // The finished occurrences in lists of their own.
    PartInventory expanded(const PartJob& job) &&;
};

}  // namespace PPTXAdapter
