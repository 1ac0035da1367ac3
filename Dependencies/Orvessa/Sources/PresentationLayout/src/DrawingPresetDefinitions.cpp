/*
 * Supplies the standard preset shapes from a JSON definitions file, either decoded at once or
 * indexed first and decoded preset by preset. The factory functions report load trouble by
 * returning an object that holds the error, which shapes() and find() then throw. Otherwise the
 * object shares a Catalog, where find() moves a preset from the pending spans to the decoded map
 * on its first lookup, under a mutex. A Definition keeps the raw strings; geometry() turns them
 * into path commands and guides, and values() evaluates its guides for a given size.
 */
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>
#include <variant>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>
#include <Platform/ByteSource.hpp>
#include <Platform/Files.hpp>

#include "GuideEvaluation.hpp"
#include "PresetDefinitionsCoding.hpp"
#include "ResourceBundle.hpp"

namespace Orvessa::PresentationLayout {

using SlideCore::CustomGeometry;
using SlideCore::GeometryGuide;
using SlideCore::GeometryPath;
using SlideCore::GeometryPoint;
using SlideCore::PathCommand;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view loadFailurePrefix = "標準図形の定義を読み込めません。";
// The operation budget for one call of Definition::values().
constexpr std::int64_t maxOperations = 50'000;
constexpr std::string_view changedSinceOpened = "標準図形の定義データが読み込み後に変更されました。";

// Only builds the error: the factory functions store it in the object they return, while the
// Catalog throws it.
GeometryProjectionError loadFailure(std::string_view reason) {
    return GeometryProjectionError(std::string(loadFailurePrefix) + std::string(reason));
}

// Reads two elements unchecked. The caller must have compared the command's length with its form,
// as Path::geometry() does.
GeometryPoint point(const std::vector<std::string>& command, std::size_t first) {
    return GeometryPoint{command[first], command[first + 1]};
}

struct CommandForm {
    std::string_view name;
    // For "cubicBezTo" this is 7: the name and three points of two coordinates.
    std::size_t elements;  // the name included
    PathCommand (*make)(const std::vector<std::string>& command);
};

// The DrawingML path commands a definition may hold, and what each becomes.
const std::array<CommandForm, 6> commandForms{{
    {"moveTo", 3, [](const auto& c) { return PathCommand{PathCommand::Move{point(c, 1)}}; }},
    {"lnTo", 3, [](const auto& c) { return PathCommand{PathCommand::Line{point(c, 1)}}; }},
    {"quadBezTo", 5,
     [](const auto& c) {
         return PathCommand{PathCommand::Quadratic{point(c, 1), point(c, 3)}};
     }},
    {"cubicBezTo", 7,
     [](const auto& c) {
         // The points start at 1, 3 and 5, so the last element read is 6, the end of a 7-element
         // command.
         return PathCommand{PathCommand::Cubic{point(c, 1), point(c, 3), point(c, 5)}};
     }},
    {"arcTo", 5,
     [](const auto& c) {
         return PathCommand{PathCommand::Arc{c[1], c[2], c[3], c[4]}};
     }},
    {"close", 1, [](const auto&) { return PathCommand{PathCommand::Close{}}; }},
}};

// Guide formulas of the standard's definitions that carry one surplus trailing
// operand, which the operator's operand count would refuse.
const std::array<std::pair<std::string_view, std::string_view>, 4> correctedGuideFormulas{{
    {"+- xH 0 dxB 0", "+- xH 0 dxB"},
    {"+- yH 0 dyB 0", "+- yH 0 dyB"},
    {"+- xI 0 dxJ 0", "+- xI 0 dxJ"},
    {"+- yI 0 dyJ 0", "+- yI 0 dyJ"},
}};

// Turns name and formula pairs into guides, keeping their order. The corrections apply only when
// standardGuides is set, which callers do for guides and not for adjustments.
std::vector<GeometryGuide> declarations(const std::vector<std::vector<std::string>>& list, bool standardGuides) {
    std::vector<GeometryGuide> guides;
    guides.reserve(list.size());
    for (const auto& declaration : list) {
        if (declaration.size() != 2) throw GeometryProjectionError("標準図形のguide宣言が不正です。");
        GeometryGuide guide{declaration[0], declaration[1]};
        if (standardGuides) {
            for (const auto& [written, corrected] : correctedGuideFormulas) {
                // The whole formula must match, spaces included. "+- xH 0 dxB 0" has four operands
                // where "+-" takes three, so DrawingGuideValues::formula() would throw on it.
                if (guide.formula.str() == written) guide.formula = corrected;
            }
        }
        guides.push_back(std::move(guide));
    }
    return guides;
}

}  // namespace

// Translates the raw commands without resolving their operands, which stay text until a shape size
// is known.
GeometryPath DrawingPresetDefinitions::Definition::Path::geometry() const {
    GeometryPath path{.width = width, .height = height, .fillMode = fillMode, .stroke = stroke};
    path.commands.reserve(commands.size());
    for (const auto& command : commands) {
        // Checked first because the lookup below reads command.front(), which an empty list does
        // not have.
        if (command.empty()) throw GeometryProjectionError("標準図形の操作が空です。");
        const auto form = std::find_if(commandForms.begin(), commandForms.end(),
                                       [&](const CommandForm& f) { return f.name == command.front(); });
        // The exact length is what allows the make functions to index their elements without
        // checks.
        if (form == commandForms.end() || form->elements != command.size()) {
            throw GeometryProjectionError("標準図形の操作・座標数が不正です。");
        }
        path.commands.push_back(form->make(command));
    }
    return path;
}

// Builds a fresh copy on each call, and throws when a command or declaration is malformed.
CustomGeometry DrawingPresetDefinitions::Definition::geometry() const {
    CustomGeometry result;
    result.paths.reserve(paths.size());
    for (const Path& path : paths) result.paths.push_back(path.geometry());
    result.guides = declarations(guides, true);
    result.adjustments = declarations(adjustments, false);
    return result;
}

// True when at least one path has a darkening or lightening mode; "norm", "none" and an absent
// mode do not count.
bool DrawingPresetDefinitions::Definition::hasShadedPaths() const {
    static constexpr std::array<std::string_view, 4> shadedModes{"darken", "darkenLess", "lighten", "lightenLess"};
    return std::any_of(paths.begin(), paths.end(), [](const Path& path) {
        return path.fillMode && std::find(shadedModes.begin(), shadedModes.end(), *path.fillMode) != shadedModes.end();
    });
}

// Follows the order of DrawingPathProjector::project(), with adjustments, overrides and then
// guides, but stops before the paths. The returned table keeps what is left of its budget.
DrawingGuideValues DrawingPresetDefinitions::Definition::values(PresentationModel::LayoutSize size,
                                                                const std::vector<GeometryGuide>& overrides) const {
    DrawingGuideValues table(size, maxOperations);
    const std::vector<GeometryGuide> declaredAdjustments = declarations(adjustments, false);
    declareAdjustments(table, declaredAdjustments);
    applyOverrides(table, declaredAdjustments, overrides, "図形の調整値 ");
    declareGuides(table, declarations(guides, true), true);
    return table;
}

// Leaves catalog_ null, so the members that use it must test failure_ first.
DrawingPresetDefinitions::DrawingPresetDefinitions(GeometryProjectionError failure) : failure_(std::move(failure)) {}

// The decoded presets and, when decoding on demand, where the text of those not
// yet decoded lies. Entries of a std::map keep their address, so the pointers
// handed out stay valid while later lookups add to it.
struct DrawingPresetDefinitions::Catalog {
    // Guards decoded and pending, which change together when a preset is decoded. Copies of the
    // owning object share this Catalog and so the same lock.
    std::mutex mutex;
    Shapes decoded;
    // Set only when decoding on demand. decode() leaves pending empty as well, so read() is not
    // reached without a source.
    std::optional<Platform::ByteSource> source;
    // Where each undecoded preset lies in the source, as an offset and a length in bytes.
    std::map<std::string, PresetDefinitionsIndex::Span, std::less<>> pending;

    /// The preset decoded from its pending text; call with the mutex held.
    const Definition* decodePending(std::string_view preset) {
        const auto found = pending.find(preset);
        // Neither decoded nor pending: the preset does not exist, which is no error here.
        if (found == pending.end()) return nullptr;
        const std::vector<std::uint8_t> bytes = read(found->second);
        Definition definition;
        try {
            definition =
                decodeNamed(preset, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const PresentationModel::JSONDecodingError& error) {
            // The entry is still in pending at this point, so a later lookup of the same preset
            // tries again and does not take it for unknown.
            throw loadFailure(error.what());
        }
        // The name is copied into decoded before the erase destroys it. shapes() passes a view of
        // that very key as preset, so preset must not be used after the erase either.
        const auto placed = decoded.emplace(found->first, std::move(definition)).first;
        pending.erase(found);
        return &placed->second;
    }

private:
    std::vector<std::uint8_t> read(PresetDefinitionsIndex::Span span) const {
        // The buffer's size tells readAt() how many bytes to fetch, so a file that has become
        // shorter cannot give a complete read.
        std::vector<std::uint8_t> bytes(span.length);
        // Checked after the read: bytes read while the file kept its identity are the ones indexed.
        if (source->readAt(static_cast<std::int64_t>(span.start), bytes) != Platform::ByteSource::Read::complete ||
            !source->isUnchanged()) {
            throw loadFailure(changedSinceOpened);
        }
        return bytes;
    }

    static Definition decodeNamed(std::string_view preset, std::string_view definitionText) {
        try {
            return decodePresetDefinition(definitionText);
        } catch (const PresentationModel::JSONDecodingError& error) {
            // The innermost step is added first: the preset's name, then "shapes" around it, as
            // the definition is nested in the file.
            throw error.within(preset).within("shapes");
        }
    }
};

DrawingPresetDefinitions::DrawingPresetDefinitions(std::shared_ptr<Catalog> catalog) : catalog_(std::move(catalog)) {}

// Decodes the whole text at once. Malformed JSON or a wrong edition or count gives an object
// holding the failure, not an exception.
DrawingPresetDefinitions DrawingPresetDefinitions::decode(std::string_view text) {
    PresetDefinitionsFile file;
    try {
        file = PresetDefinitionsFile::decode(text);
    } catch (const PresentationModel::JSONDecodingError& error) {
        return DrawingPresetDefinitions(loadFailure(error.what()));
    }
    // The edition is checked before the count, so a file of another edition
    // is reported as such whatever it holds.
    if (file.sourceSHA256 != expectedSourceSHA256 || file.shapes.size() != expectedPresetCount) {
        return DrawingPresetDefinitions(loadFailure("標準図形の定義データの版・件数が不正です。"));
    }
    auto catalog = std::make_shared<Catalog>();
    catalog->decoded = std::move(file.shapes);
    return DrawingPresetDefinitions(std::move(catalog));
}

namespace {

// The source's whole text: in place when it is held in memory, else read into `copy`; empty
// when the file cannot be read.
std::span<const std::uint8_t> wholeText(const Platform::ByteSource& source, std::vector<std::uint8_t>& copy) {
    // The span points into the source itself here and into copy below, so both must outlive its
    // use.
    if (source.memory()) return *source.memory();
    copy.resize(static_cast<std::size_t>(source.size()));
    // An incomplete read is turned into an empty span, which indexed() notices by comparing sizes.
    if (source.readAt(0, copy) != Platform::ByteSource::Read::complete) copy.clear();
    return copy;
}

}  // namespace

// Copies the text into a shared buffer, so the spans found by indexed() can still be read after
// text is gone.
DrawingPresetDefinitions DrawingPresetDefinitions::decodeOnDemand(std::string text) {
    return indexed(Platform::ByteSource(std::make_shared<const Platform::ByteSource::Bytes>(text.begin(), text.end())));
}

DrawingPresetDefinitions DrawingPresetDefinitions::indexed(Platform::ByteSource source) {
    std::optional<PresetDefinitionsIndex> index;
    {
        // Lives only in this block, so a file's whole text is released before the catalog is made.
        // Later lookups read just the bytes of their own preset.
        std::vector<std::uint8_t> copy;
        const std::span<const std::uint8_t> bytes = wholeText(source, copy);
        if (bytes.size() != static_cast<std::size_t>(source.size())) {
            return DrawingPresetDefinitions(loadFailure(changedSinceOpened));
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        index = PresetDefinitionsIndex::scan(text);
        // A text the scan cannot index is decoded in full instead, which either succeeds or yields
        // the detailed error.
        if (!index) return decode(text);
    }
    // Only the edition and the number of spans are known here. A malformed definition shows up
    // later, when find() or shapes() decodes it.
    if (index->sourceSHA256 != expectedSourceSHA256 || index->spans.size() != expectedPresetCount) {
        return DrawingPresetDefinitions(loadFailure("標準図形の定義データの版・件数が不正です。"));
    }
    auto catalog = std::make_shared<Catalog>();
    catalog->source = std::move(source);
    catalog->pending = std::move(index->spans);
    return DrawingPresetDefinitions(std::move(catalog));
}

namespace {

// The load error for a definitions file the system would not read, in our own words: the
// system's text names its own call rather than the file's trouble.
GeometryProjectionError fileFailure(const fs::path& file, const std::system_error& error) {
    const std::string name = file.string();
    if (error.code() == std::errc::no_such_file_or_directory) return loadFailure("ファイルがありません: " + name);
    if (error.code() == std::errc::file_too_large) return loadFailure("ファイルが大きすぎます: " + name);
    return loadFailure("ファイルを読み込めません: " + name);
}

// The file's text, or the load error.
std::variant<std::string, GeometryProjectionError> readDefinitions(const fs::path& file) {
    try {
        const std::vector<std::uint8_t> bytes = Platform::readFile(file, DrawingPresetDefinitions::maxFileBytes);
        // The bytes are taken over as they are; checking them is left to decode().
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::system_error& error) {
        return fileFailure(file, error);
    }
}

// The file open to be read in place when its identity can be trusted, else its bytes held in
// memory; or the load error.
std::variant<Platform::ByteSource, GeometryProjectionError> openDefinitions(const fs::path& file) {
    try {
        std::optional<Platform::UnchangedFile> opened = Platform::UnchangedFile::open(file);
        // A negative size would become a huge number in the cast and fail the comparison. A file
        // that is not opened or is over the limit goes on to readFile(), which is given the same
        // limit.
        if (opened && static_cast<std::uint64_t>(opened->identity().size) <= DrawingPresetDefinitions::maxFileBytes) {
            return Platform::ByteSource(std::move(*opened));
        }
        return Platform::ByteSource(std::make_shared<const Platform::ByteSource::Bytes>(
            Platform::readFile(file, DrawingPresetDefinitions::maxFileBytes)));
    } catch (const std::system_error& error) {
        return fileFailure(file, error);
    }
}

}  // namespace

// Reads and decodes everything now, so the file is not needed afterwards.
DrawingPresetDefinitions DrawingPresetDefinitions::load(const fs::path& file) {
    std::variant<std::string, GeometryProjectionError> text = readDefinitions(file);
    if (auto* failure = std::get_if<GeometryProjectionError>(&text)) return DrawingPresetDefinitions(*failure);
    return decode(std::get<std::string>(text));
}

// Builds only the index now. If the file is read in place, its presets are fetched on lookup, and
// a change to it in the meantime makes those lookups throw.
DrawingPresetDefinitions DrawingPresetDefinitions::readOnDemand(const fs::path& file) {
    std::variant<Platform::ByteSource, GeometryProjectionError> source = openDefinitions(file);
    if (auto* failure = std::get_if<GeometryProjectionError>(&source)) return DrawingPresetDefinitions(*failure);
    return indexed(std::move(std::get<Platform::ByteSource>(source)));
}

DrawingPresetDefinitions DrawingPresetDefinitions::missing() {
    return DrawingPresetDefinitions(loadFailure("標準図形の定義データが見つかりません。"));
}

const DrawingPresetDefinitions& DrawingPresetDefinitions::shared() {
    // Initialised once, even when several threads arrive together, and the outcome lasts for the
    // life of the process, a failure included.
    static const DrawingPresetDefinitions definitions = [] {
        const auto& bundle = presentationLayoutBundle();
        if (!bundle) return missing();
        const fs::path file = *bundle / resourceFileName;
        std::error_code error;
        // The overload with an error code does not throw, so a path that cannot be examined counts
        // as missing.
        if (!fs::is_regular_file(file, error)) return missing();
        return readOnDemand(file);
    }();
    return definitions;
}

const DrawingPresetDefinitions::Shapes& DrawingPresetDefinitions::shapes() const {
    if (failure_) throw *failure_;
    // Held until every pending preset is decoded. Each round erases one entry or throws, so the
    // loop ends. Afterwards nothing adds to the map, and the returned reference can be read
    // without the lock.
    const std::lock_guard lock(catalog_->mutex);
    while (!catalog_->pending.empty()) catalog_->decodePending(catalog_->pending.begin()->first);
    return catalog_->decoded;
}

const DrawingPresetDefinitions::Definition* DrawingPresetDefinitions::find(std::string_view preset) const {
    if (failure_) throw *failure_;
    // Held through reading and decoding, so two threads asking for the same preset do not decode
    // it twice. An unknown name gives null.
    const std::lock_guard lock(catalog_->mutex);
    const auto found = catalog_->decoded.find(preset);
    if (found != catalog_->decoded.end()) return &found->second;
    return catalog_->decodePending(preset);
}

}  // namespace Orvessa::PresentationLayout
