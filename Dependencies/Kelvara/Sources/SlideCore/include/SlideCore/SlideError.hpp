#pragma once
// The one error type of the engine: every engine operation fails with a
// SlideError (or with Platform::CancellationError). description() is the one
// message shown to people, a fixed Japanese frame around the payload; what()
// returns the same text.
#include <exception>
#include <string>

#include <SlideCore/PresentationFormat.hpp>

namespace SlideCore {

class SlideError : public std::exception {
public:
    // Declaration order is part of the type.
    enum class Kind {
        noCodec,
        unsupportedContainer,
        corruptedPackage,
        invalidXML,
        missingPart,
        invalidRelationship,
        limitExceeded,
        invalidModel,
        slideNotFound,
        elementNotFound,
        outputFormatMismatch,
        unsafeEdit,
        unknownFormat,
        stalePlan,
    };

    static SlideError noCodec(PresentationFormat format);
    static SlideError unsupportedContainer(std::string container);
    static SlideError corruptedPackage(std::string what);
    static SlideError invalidXML(std::string part, std::string detail);
    static SlideError missingPart(std::string part);
    static SlideError invalidRelationship(std::string part, std::string detail);
    static SlideError limitExceeded(std::string limit);
    static SlideError invalidModel(std::string what);
    static SlideError slideNotFound(std::string id);
    static SlideError elementNotFound(std::string id);
    /// `fileExtension` is the destination's extension exactly as given.
    static SlideError outputFormatMismatch(PresentationFormat format, std::string fileExtension);
    static SlideError unsafeEdit(std::string why);
    static SlideError unknownFormat();
    static SlideError stalePlan();

    Kind kind() const noexcept { return kind_; }
    /// The text payload: the one text of unsupportedContainer, corruptedPackage,
    /// missingPart, limitExceeded, invalidModel and unsafeEdit, or the `detail`
    /// of invalidXML and invalidRelationship; empty otherwise.
    const std::string& detail() const noexcept { return detail_; }
    /// The `part` of invalidXML and invalidRelationship; empty otherwise.
    const std::string& part() const noexcept { return part_; }
    /// The `id` of slideNotFound and elementNotFound; empty otherwise.
    const std::string& id() const noexcept { return id_; }
    /// The format of noCodec and outputFormatMismatch; pptx otherwise.
    PresentationFormat format() const noexcept { return format_; }
    /// The `fileExtension` of outputFormatMismatch; empty otherwise.
    const std::string& fileExtension() const noexcept { return fileExtension_; }

    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    /// Same case and equal payloads (texts under canonical equivalence).
    friend bool operator==(const SlideError& a, const SlideError& b);

private:
    explicit SlideError(Kind kind) : kind_(kind) {}
    // Builds description_ from the kind and the payloads already set.
    SlideError& describe();

    Kind kind_;
    PresentationFormat format_ = PresentationFormat::pptx;
    std::string detail_;
    std::string part_;
    std::string id_;
    std::string fileExtension_;
    std::string description_;
};

}  // namespace SlideCore
