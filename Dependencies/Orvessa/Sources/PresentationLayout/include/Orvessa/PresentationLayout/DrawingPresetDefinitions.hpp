#pragma once
// The standard's preset shape geometries ("roundRect", "wedgeRectCallout", ...)
// as the program ships them: the resource "PresetShapeDefinitions.json" in the
// bundle folder "OrvessaLab_PresentationLayout.bundle", found beside the
// executable or else in the install's share folder. A file is accepted only
// when it names the expected source edition and holds exactly the expected
// number of presets; otherwise every use of any preset fails with the one
// stored error. The process-wide definitions are read once, on first use,
// safely against concurrent first use; each preset among them is read from the
// file and decoded when it is first looked up, so a program drawing a few
// shapes keeps only those in memory.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

namespace Platform {
class ByteSource;
}

namespace Orvessa::PresentationLayout {

class DrawingPresetDefinitions {
public:
    /// One preset: declarations are [name, formula] pairs in order.
    struct Definition {
        /// One path of a preset. Commands are [name, operand, ...] with the
        /// DrawingML command names ("moveTo", "lnTo", "quadBezTo", "cubicBezTo",
        /// "arcTo", "close"); operands are guide names or numbers as text.
        struct Path {
            std::optional<double> width{};
            std::optional<double> height{};
            std::optional<std::string> fillMode{};
            bool stroke = true;
            std::vector<std::vector<std::string>> commands{};

            /// The path as the document model holds custom geometry; throws
            /// GeometryProjectionError for an empty command or a wrong operand count.
            SlideCore::GeometryPath geometry() const;

            bool operator==(const Path&) const = default;
        };

        std::vector<std::vector<std::string>> adjustments{};
        std::vector<std::vector<std::string>> guides{};
        /// The text rectangle as [l, t, r, b]; absent when the preset defines none.
        std::optional<std::vector<std::string>> rect{};
        std::vector<Path> paths{};

        /// The preset as custom geometry (paths, then guides, then adjust
        /// values are converted; the first failure throws).
        SlideCore::CustomGeometry geometry() const;
        /// Whether a path asks for darker or lighter shading of the fill.
        bool hasShadedPaths() const;
        /// The guide values at `size` with the element's adjust-value overrides
        /// applied, under a budget of 50,000 operations.
        DrawingGuideValues values(PresentationModel::LayoutSize size,
                                  const std::vector<SlideCore::GeometryGuide>& overrides) const;

        bool operator==(const Definition&) const = default;
    };

    using Shapes = std::map<std::string, Definition, std::less<>>;

    /// SHA-256 of the source definitions the shipped file was generated from;
    /// changed together with the file.
    static constexpr std::string_view expectedSourceSHA256 =
        "dffb3e2de4bee35f5aab5c1aa847be25f60d185f25b9b8c7d157c38ae68fc309";
    static constexpr std::size_t expectedPresetCount = 186;
    /// The shipped file is about 400 KB; anything far larger is not it.
    static constexpr std::size_t maxFileBytes = std::size_t{16} << 20;

    static constexpr std::string_view bundleName = "OrvessaLab_PresentationLayout.bundle";
    static constexpr std::string_view resourceFileName = "PresetShapeDefinitions.json";

    /// Decodes and checks the text of a definitions file. Never throws: a
    /// refused file gives definitions that hold its error.
    static DrawingPresetDefinitions decode(std::string_view text);
    /// The same checks of edition and count as decode(), but each preset is
    /// decoded when first looked up. Text that cannot be indexed is decoded
    /// whole as by decode(). A preset whose own text is refused fails every
    /// lookup of it (and shapes()) with the load error; the others still work.
    static DrawingPresetDefinitions decodeOnDemand(std::string text);
    /// decodeOnDemand() of a definitions file (at most maxFileBytes) that is
    /// kept open rather than held in memory: each preset's text is read from
    /// it when first looked up. A preset whose text can no longer be read as
    /// it was when the file was opened fails its lookups with the load error.
    /// A file modified too recently for its identity to be trusted is held in
    /// memory instead.
    static DrawingPresetDefinitions readOnDemand(const std::filesystem::path& file);
    /// Reads (at most maxFileBytes) and decodes a definitions file.
    static DrawingPresetDefinitions load(const std::filesystem::path& file);
    /// The outcome when no bundle holds the resource.
    static DrawingPresetDefinitions missing();
    /// The program's definitions, loaded from the resource bundle on first use.
    static const DrawingPresetDefinitions& shared();

    /// The stored error, or nothing when the file was accepted.
    const std::optional<GeometryProjectionError>& failure() const { return failure_; }
    /// The presets, all decoded; throws the stored error when the file was refused.
    const Shapes& shapes() const;
    /// The preset's definition, or nullptr when there is none; throws the
    /// stored error when the file was refused. Safe to call from many threads.
    const Definition* find(std::string_view preset) const;

private:
    struct Catalog;

    explicit DrawingPresetDefinitions(GeometryProjectionError failure);
    explicit DrawingPresetDefinitions(std::shared_ptr<Catalog> catalog);
    /// decodeOnDemand() of the text the source holds.
    static DrawingPresetDefinitions indexed(Platform::ByteSource source);

    std::shared_ptr<Catalog> catalog_;
    std::optional<GeometryProjectionError> failure_;
};

}  // namespace Orvessa::PresentationLayout
