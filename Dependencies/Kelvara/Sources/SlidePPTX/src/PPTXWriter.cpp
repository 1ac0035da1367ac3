#include <SlidePPTX/PPTXWriter.hpp>

#include <memory>
#include <string>
#include <utility>

#include <Platform/Tasks.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/ModelValidation.hpp>

#include "CloneInstallation.hpp"
#include "PackageCreation.hpp"
#include "PackageEditing.hpp"
#include "PresentationQueries.hpp"

namespace SlidePPTX {

using namespace SlideCore;

namespace {

bool unchangedSinceRead(const Presentation& presentation, const Preservation& storage) {
    return presentation.size == storage.originalSize() && presentation.slides == storage.originalSlides() &&
           presentation.metadata == storage.originalMetadata() && presentation.theme == storage.originalTheme() &&
           presentation.firstSlideNumber == storage.originalFirstSlideNumber();
}

// The writer cannot carry a change to the default text style or the theme
// parts, so one must be refused rather than dropped. The values as read are
// kept with the source, so telling needs no read of the package.
bool sourceStylesChanged(const Presentation& presentation, const Preservation& storage) {
    return presentation.defaultTextStyle() != storage.originalDefaultTextStyle() ||
           presentation.sourceThemes() != storage.originalSourceThemes();
}

// A new package has no place for these; refuse rather than drop them.
void refuseNewPackage(const Presentation& presentation, PresentationFormat format) {
    if (format == PresentationFormat::pptm) throw SlideError::unsafeEdit("マクロ付き文書の新規作成は未対応です");
    if (presentation.defaultTextStyle() || !presentation.sourceThemes().empty()) {
        throw SlideError::unsafeEdit("既定テキスト書式・テーマパーツの新規保存は未対応です");
    }
}

// Refused even when nothing else changed.
void refuseOtherForm(const Presentation& presentation, const Preservation& storage, PresentationFormat format) {
    if (presentation.sourceFormat() != format) {
        throw SlideError::unsafeEdit(
            "既存PPTX/PPTMの形式を変更できません。マクロや関連パーツの削除は明示的な変換が必要です");
    }
    if (sourceStylesChanged(presentation, storage)) {
        throw SlideError::unsafeEdit("既定テキスト書式・テーマパーツの書換えは未対応です");
    }
}

// An edit would break a signature, and the theme parts are written as read.
void refuseSourceEdit(const Presentation& presentation, const Preservation& storage) {
    if (isSigned(storage)) throw SlideError::unsafeEdit("署名付き文書は編集保存できません");
    if (presentation.theme != storage.originalTheme()) {
        throw SlideError::unsafeEdit("既存テーマの書き換えは未対応です");
    }
}

// A strict write refuses whatever it would have had to rewrite, naming each warning once.
void refuseWarningsWhenStrict(const WriteOptions& options, const WarningCollector& warnings) {
    if (!options.strict || warnings.result().empty()) return;
    std::string message = "strict保存: ";
    bool first = true;
    for (const SlideWarning& warning : warnings.result()) {
        if (!first) message += "; ";
        message += warning.message.str();
        first = false;
    }
    throw SlideError::unsafeEdit(message);
}

}  // namespace

WriteResult PPTXWriter::write() {
    Platform::checkCancellation();
    ModelValidation::presentation(presentation);
    if (!presentation.storage) {
        refuseNewPackage(presentation, format);
        installClones(*this);
        createPackage(*this);
    } else {
        const Preservation& storage = *presentation.storage;
        refuseOtherForm(presentation, storage, format);
        if (unchangedSinceRead(presentation, storage) && presentation.slideClones.empty()) {
            return WriteResult(storage.data(), {});
        }
        refuseSourceEdit(presentation, storage);
        // Every source part is copied as stored unless a step below stores it.
        output.copySource();
        slidePaths = storage.slidePaths();
        installClones(*this);
        editPackage(*this, storage);
    }
    validateCloneDependencies(*this);
    normalizeClonedLayoutIDs(*this);
    refuseWarningsWhenStrict(options, warnings);
    Bytes bytes = output.zip(options.compress);
    return WriteResult(std::make_shared<const Bytes>(std::move(bytes)), warnings.result());
}

}  // namespace SlidePPTX
