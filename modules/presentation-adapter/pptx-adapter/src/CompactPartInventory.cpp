#include <PPTXAdapter/CompactPartInventory.hpp>

#include <iterator>

namespace PPTXAdapter {

using PresentationModel::CanonicalText;
using PresentationModel::ColorOccurrence;
using PresentationModel::FontOccurrence;
using PresentationModel::LanguageOccurrence;
using PresentationModel::ObjectContext;
using PresentationModel::PresentationLocation;
using Themes::FontScript;
using Themes::ThemeFontRole;

namespace {

// The typeface a reference stands for under the scheme; none when a theme slot is empty or no
// scheme governs the part.
std::optional<Themes::FontName> resolve(const Themes::FontReference& reference, const Themes::ThemeFontScheme* scheme) {
    if (const Themes::FontName* named = reference.namedValue()) return *named;
    if (!scheme) return std::nullopt;
    const auto& theme = *reference.themeValue();
    const Themes::ThemeFontSet& set = theme.role == ThemeFontRole::major ? scheme->major : scheme->minor;
    switch (theme.script) {
        case FontScript::latin:
            return set.latin;
        case FontScript::eastAsian:
            return set.eastAsian;
        case FontScript::complexScript:
            return set.complexScript;
        default:
            return std::nullopt;
    }
}

template <class T>
std::optional<T> entry(const std::pmr::vector<T>& list, std::int32_t index) {
    if (index == CompactPartInventory::none) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

// What every occurrence of one site shares, built once per occurrence from the site's record.
class SiteFields {
public:
    SiteFields(const CompactPartInventory& part, const PartJob& job) : part_(part), job_(job) {}

    const CompactPartInventory::Site& site(std::uint32_t index) const { return part_.sites[index]; }

    PresentationLocation location(const CompactPartInventory::Site& site) const {
        return {job_.kind,           job_.ordinal,  entry(part_.partNames, site.partName),
                site.paragraphIndex, site.runIndex, site.listLevel};
    }
    std::optional<ObjectContext> object(const CompactPartInventory::Site& site) const {
        return entry(part_.objects, site.object);
    }
    std::optional<CanonicalText> preview(const CompactPartInventory::Site& site) const {
        return entry(part_.previews, site.preview);
    }

private:
    const CompactPartInventory& part_;
    const PartJob& job_;
};

template <class T>
void moveList(std::pmr::vector<T>& from, std::pmr::vector<T>& to) {
    to.reserve(from.size());
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

}  // namespace

void CompactPartInventory::clear() {
    partNames.clear();
    objects.clear();
    previews.clear();
    sites.clear();
    fonts.clear();
    languages.clear();
    colors.clear();
}

std::size_t CompactPartInventory::capacityBytes() const {
    const auto bytes = [](const auto& list) { return list.capacity() * sizeof(list[0]); };
    return bytes(partNames) + bytes(objects) + bytes(previews) + bytes(sites) + bytes(fonts) + bytes(languages) +
           bytes(colors);
}

CompactPartInventory CompactPartInventory::movedTo(std::pmr::memory_resource* memory) {
    CompactPartInventory moved(memory);
    moveList(partNames, moved.partNames);
    moveList(objects, moved.objects);
    moveList(previews, moved.previews);
    moveList(sites, moved.sites);
    moveList(fonts, moved.fonts);
    moveList(languages, moved.languages);
    moveList(colors, moved.colors);
    return moved;
}

void CompactPartInventory::moveInto(std::span<FontOccurrence> fontSlots, std::span<LanguageOccurrence> languageSlots,
                                    std::span<ColorOccurrence> colorSlots, const PartJob& job) {
    const SiteFields fields(*this, job);
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        Font& font = fonts[i];
        const Site& site = fields.site(font.site);
        auto resolved = resolve(font.reference, job.scheme.get());
        fontSlots[i] =
            FontOccurrence{std::move(font.reference), std::move(resolved), font.script,   site.kind,
                           fields.location(site),     fields.object(site), site.textRole, fields.preview(site)};
    }
    for (std::size_t i = 0; i < languages.size(); ++i) {
        Language& language = languages[i];
        const Site& site = fields.site(language.site);
        languageSlots[i] =
            LanguageOccurrence{std::move(language.tag), language.property, site.kind,           fields.location(site),
                               fields.object(site),     site.textRole,     fields.preview(site)};
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Color& color = colors[i];
        const Site& site = fields.site(color.site);
        colorSlots[i] = ColorOccurrence{std::move(color.color), site.kind,     fields.location(site),
                                        fields.object(site),    site.textRole, fields.preview(site)};
    }
}

PartInventory CompactPartInventory::expanded(const PartJob& job) && {
    PartInventory inventory;
    inventory.fonts.resize(fonts.size());
    inventory.languages.resize(languages.size());
    inventory.colors.resize(colors.size());
    moveInto(inventory.fonts, inventory.languages, inventory.colors, job);
    return inventory;
}

}  // namespace PPTXAdapter
