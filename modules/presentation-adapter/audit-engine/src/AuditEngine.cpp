// The audit in two passes over chunks of the occurrence lists, each chunk on a task of the pool:
// the first counts what every chunk turns into findings (and gathers the distinct names and tags
// it meets), the second copies its findings into slots given by the counts before it. So the
// findings are allocated once at their exact size, each is built in its own slot, and their
// order is the lists' order whatever the scheduling.
#include <AuditEngine/AuditEngine.hpp>

#include <Platform/Memory.hpp>
#include <Platform/Tasks.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace AuditEngine {

using PresentationModel::AuditCheck;
using PresentationModel::AuditInputs;
using PresentationModel::ColorOccurrence;
using PresentationModel::FontOccurrence;
using PresentationModel::LanguageOccurrence;
using PresentationModel::MasterThemes;
using PresentationModel::PresentationInventory;
using PresentationModel::PresentationThemes;
using PresentationModel::ThemeAudit;
using PresentationModel::ThemeDifference;
using PresentationModel::ThemeIssue;

namespace {

// Below this many occurrences in all, the audit stays on the calling thread: handing chunks to
// the pool would cost more than it saves.
constexpr std::size_t parallelThreshold = 4096;
// The fewest occurrences a chunk holds, and how many chunks each thread of the pool gets, so that
// a slow thread is made up for by the others without every chunk paying for its task.
constexpr std::size_t minimumChunkSize = 512;
constexpr std::size_t chunksPerThread = 4;

// Occurrences counted per text as written, in first-seen order. Equal texts are canonically
// equal, so whatever is decided with canonical comparisons is decided once per distinct text
// rather than once per occurrence.
template <class Text>
class TextCounts {
public:
    void add(const Text& text, std::int64_t count = 1) {
        const auto [found, isNew] = slots_.try_emplace(std::string_view(text.rawValue), texts_.size());
        if (isNew) texts_.emplace_back(&text, 0);
        texts_[found->second].second += count;
    }

    void add(const TextCounts& other) {
        for (const auto& [text, count] : other.texts_) add(*text, count);
    }

    const std::vector<std::pair<const Text*, std::int64_t>>& texts() const { return texts_; }

private:
    std::vector<std::pair<const Text*, std::int64_t>> texts_;
    std::unordered_map<std::string_view, std::size_t> slots_;
};

bool isDirect(const FontOccurrence& font) {
    return font.reference.namedValue() != nullptr;
}

bool isDirect(const ColorOccurrence& color) {
    return color.color.rgbValue() != nullptr;
}

// Consecutive occurrences of one list, tallied and copied on one task.
struct Chunk {
    // In the order of their findings.
    enum class List { fonts, colors, languages };

    List list{};
    std::size_t begin = 0;
    std::size_t end = 0;
    // Its occurrences that become findings, and where the first of them goes in the findings.
    std::size_t findings = 0;
    std::size_t firstSlot = 0;
    // The resolved fonts it meets, when the installed ones are known.
    TextCounts<Themes::FontName> fontNames;
    // Its language tags, when some are expected.
    TextCounts<Themes::LanguageTag> tags;
};

// The chunks in findings order: each list cut into runs of about equal length.
std::vector<Chunk> chunksOf(const PresentationInventory& inventory, std::size_t chunkSize) {
    std::vector<Chunk> chunks;
    const auto cut = [&](Chunk::List list, std::size_t size) {
        const std::size_t count = (size + chunkSize - 1) / chunkSize;
        for (std::size_t i = 0; i < count; ++i) {
            Chunk& chunk = chunks.emplace_back();
            chunk.list = list;
            chunk.begin = size * i / count;
            chunk.end = size * (i + 1) / count;
        }
    };
    cut(Chunk::List::fonts, inventory.fonts.size());
    cut(Chunk::List::colors, inventory.colors.size());
    cut(Chunk::List::languages, inventory.languages.size());
    return chunks;
}

// The occurrences of `list` a chunk of it spans.
template <class Occurrence>
std::span<const Occurrence> spanned(const Chunk& chunk, const std::vector<Occurrence>& list) {
    return std::span(list).subspan(chunk.begin, chunk.end - chunk.begin);
}

// The first pass over a chunk. The unexpected languages are counted only once every chunk's tags
// have been decided.
void tally(Chunk& chunk, const PresentationInventory& inventory, const AuditInputs& inputs) {
    switch (chunk.list) {
        case Chunk::List::fonts:
            for (const FontOccurrence& font : spanned(chunk, inventory.fonts)) {
                if (isDirect(font)) ++chunk.findings;
                if (inputs.installedFonts && font.resolvedFont) chunk.fontNames.add(*font.resolvedFont);
            }
            break;
        case Chunk::List::colors:
            for (const ColorOccurrence& color : spanned(chunk, inventory.colors)) {
                if (isDirect(color)) ++chunk.findings;
            }
            break;
        case Chunk::List::languages:
            if (inputs.expectedLanguages.empty()) break;
            for (const LanguageOccurrence& language : spanned(chunk, inventory.languages)) chunk.tags.add(language.tag);
            break;
    }
}

// The fonts the inventory resolves to that are not installed, with how often each occurs; none
// when the installed fonts are unknown. Keyed by name, so they come out in code-point order of
// their canonical forms, each under the first of its spellings met.
std::map<Themes::FontName, std::int64_t> missingFonts(const std::vector<Chunk>& chunks, const AuditInputs& inputs) {
    std::map<Themes::FontName, std::int64_t> missing;
    if (!inputs.installedFonts) return missing;
    TextCounts<Themes::FontName> names;
    for (const Chunk& chunk : chunks) names.add(chunk.fontNames);
    for (const auto& [font, count] : names.texts()) {
        if (!inputs.installedFonts->contains(*font)) missing[*font] += count;
    }
    return missing;
}

// Whether each language tag met, as written, is unexpected; the views point into the inventory.
using TagDecisions = std::unordered_map<std::string_view, bool>;

// Decides every chunk's tags, once per distinct tag, and counts each chunk's unexpected ones.
TagDecisions decideLanguages(std::vector<Chunk>& chunks, const AuditInputs& inputs) {
    TagDecisions unexpected;
    for (Chunk& chunk : chunks) {
        for (const auto& [tag, count] : chunk.tags.texts()) {
            const auto [decision, isNew] = unexpected.try_emplace(tag->rawValue, false);
            if (isNew) decision->second = !inputs.expectedLanguages.contains(*tag);
            if (decision->second) chunk.findings += static_cast<std::size_t>(count);
        }
    }
    return unexpected;
}

// The second pass over a chunk: its findings, each built in its own slot.
void copyFindings(const Chunk& chunk, const PresentationInventory& inventory, const TagDecisions& unexpected,
                  std::vector<ThemeIssue>& issues) {
    auto slot = issues.begin() + static_cast<std::ptrdiff_t>(chunk.firstSlot);
    switch (chunk.list) {
        case Chunk::List::fonts:
            for (const FontOccurrence& font : spanned(chunk, inventory.fonts)) {
                if (isDirect(font)) (slot++)->value.emplace<FontOccurrence>(font);
            }
            break;
        case Chunk::List::colors:
            for (const ColorOccurrence& color : spanned(chunk, inventory.colors)) {
                if (isDirect(color)) (slot++)->value.emplace<ColorOccurrence>(color);
            }
            break;
        case Chunk::List::languages:
            if (unexpected.empty()) break;
            for (const LanguageOccurrence& language : spanned(chunk, inventory.languages)) {
                if (unexpected.at(language.tag.rawValue)) (slot++)->value.emplace<LanguageOccurrence>(language);
            }
            break;
    }
}

// Scheme ids and names, and the theme's own name, are not compared: only the faces and colours.
std::set<ThemeDifference::Aspect> differences(const MasterThemes& reference, const MasterThemes& master) {
    std::set<ThemeDifference::Aspect> aspects;
    if (reference.fonts.major != master.fonts.major || reference.fonts.minor != master.fonts.minor)
        aspects.insert(ThemeDifference::Aspect::fontScheme);
    for (const Themes::ThemeColorSlot slot : Themes::allThemeColorSlots) {
        if (!(reference.colors[slot] == master.colors[slot])) {
            aspects.insert(ThemeDifference::Aspect::colorScheme);
            break;
        }
    }
    return aspects;
}

std::vector<ThemeIssue> inconsistentThemes(const PresentationThemes& themes) {
    std::vector<ThemeIssue> issues;
    if (themes.masters.size() < 2) return issues;
    const MasterThemes& reference = themes.masters.front();
    for (auto master = themes.masters.begin() + 1; master != themes.masters.end(); ++master) {
        auto aspects = differences(reference, *master);
        if (!aspects.empty())
            issues.push_back(ThemeIssue::inconsistentTheme(
                ThemeDifference{reference.masterIndex, master->masterIndex, std::move(aspects)}));
    }
    return issues;
}

}  // namespace

ThemeAudit audit(const PresentationInventory& inventory, const PresentationThemes& themes, const AuditInputs& inputs) {
    return audit(inventory, themes, inputs, Platform::ThreadPool::shared());
}

ThemeAudit audit(const PresentationInventory& inventory, const PresentationThemes& themes, const AuditInputs& inputs,
                 Platform::ThreadPool& pool) {
    ThemeAudit result;
    if (!inputs.installedFonts) result.unevaluated.insert(AuditCheck::fontAvailability);
    if (inputs.expectedLanguages.empty()) result.unevaluated.insert(AuditCheck::languageConformance);

    const std::size_t occurrences = inventory.fonts.size() + inventory.colors.size() + inventory.languages.size();
    // On a single CPU the pool's threads would only take turns with the caller.
    const bool parallel = occurrences >= parallelThreshold && Platform::usableCPUCount() > 1;
    const std::size_t chunkSize =
        parallel ? std::max(minimumChunkSize, occurrences / (pool.threadCount() * chunksPerThread) + 1)
                 : std::max<std::size_t>(occurrences, 1);
    std::vector<Chunk> chunks = chunksOf(inventory, chunkSize);
    // Each job writes only its own chunk or its own slots; the group's end orders the writes
    // before whatever reads them next.
    const auto forEachChunk = [&](const auto& job) {
        const auto checked = [&](std::size_t index) {
            Platform::checkCancellation();
            job(chunks[index]);
        };
        if (parallel) {
            Platform::TaskGroup::forEach(chunks.size(), checked, pool);
        } else {
            for (std::size_t index = 0; index < chunks.size(); ++index) checked(index);
        }
    };

    forEachChunk([&](Chunk& chunk) { tally(chunk, inventory, inputs); });
    const auto missing = missingFonts(chunks, inputs);
    const TagDecisions unexpected = decideLanguages(chunks, inputs);
    std::vector<ThemeIssue> inconsistent = inconsistentThemes(themes);

    std::size_t slots = missing.size();
    for (Chunk& chunk : chunks) {
        chunk.firstSlot = slots;
        slots += chunk.findings;
    }
    // Sized once and exactly. Every slot starts as a placeholder that holds only an empty name,
    // cheap to copy, and is then built over in place. The list runs to megabytes of fresh
    // memory, whose pages are mapped on the pool first when the audit uses it.
    const std::size_t findings = slots + inconsistent.size();
    if (parallel)
        Platform::reserveMapped(result.issues, findings, pool);
    else
        result.issues.reserve(findings);
    result.issues.assign(findings, ThemeIssue::missingFont({}, 0));
    auto slot = result.issues.begin();
    for (const auto& [name, count] : missing) *slot++ = ThemeIssue::missingFont(name, count);
    forEachChunk([&](const Chunk& chunk) { copyFindings(chunk, inventory, unexpected, result.issues); });
    std::move(inconsistent.begin(), inconsistent.end(), result.issues.begin() + static_cast<std::ptrdiff_t>(slots));
    return result;
}

}  // namespace AuditEngine
