#pragma once
// What the writing steps of one write share: the writer's own copy of the
// model, the target format and options, the package being built, the part
// every slide is written to, the one warning collector, the notes master new
// notes slides refer to and the reference inventory of the preserved package.
// A fresh core is made for every write; the steps are free functions over it,
// each concept in the source file and private header named for it.
//
// Part names are package paths without a leading "/"; a part not stored anew
// is copied from the source archive as stored there.
#include <map>
#include <optional>
#include <string>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/FeatureID.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/WarningCollector.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlidePPTX/OutputPackage.hpp>

namespace SlidePPTX {

struct WriterCore {
    WriterCore(SlideCore::Presentation presentation, SlideCore::PresentationFormat format,
               SlideCore::WriteOptions options);
    // The output refers to the model's preserved package: the core stays where it is made.
    WriterCore(const WriterCore&) = delete;
    WriterCore& operator=(const WriterCore&) = delete;

    /// Records a rewrittenContent warning; without a slide id, the slide
    /// written to `part` is named, when there is one.
    void warning(const std::string& part, const std::string& element, const std::string& message,
                 std::optional<SlideCore::FeatureID> feature = std::nullopt,
                 std::optional<std::string> slideID = std::nullopt,
                 std::optional<std::string> elementID = std::nullopt);
    /// The reference inventory of the preserved package, built on first need.
    const SlideCore::PackageGraph& inventory(const SlideCore::Preservation& storage);

    SlideCore::Presentation presentation;
    SlideCore::PresentationFormat format;
    SlideCore::WriteOptions options;
    OutputPackage output;
    /// The part each slide is written to, by slide id.
    std::map<SlideCore::CanonicalText, SlideCore::CanonicalText> slidePaths;
    SlideCore::WarningCollector warnings;
    /// The notes master new notes slides refer to, once one is found or made.
    std::optional<std::string> notesMasterPath;

private:
    std::optional<SlideCore::PackageGraph> inventory_;
};

}  // namespace SlidePPTX
