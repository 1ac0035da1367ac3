/*
 * Turns exceptions into text in two ways. errorDescription returns the error's own technical
 * wording, while userMessage returns a sentence written for users and hides the details of errors
 * it has no sentence for. Theme errors are worded by kind, and missing files bring their own
 * sentence.
 */
#include <Tavolin/UserMessage.hpp>

#include <Tavolin/MissingFileError.hpp>

#include <OOXMLCore/OOXMLError.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

namespace Tavolin {

namespace {

using PresentationModel::PresentationThemeError;

// An error no sentence is written for: its own text means nothing to users (it stays for logs).
const std::string unexpected = "Something unexpected went wrong, and Tavolin could not finish.";

// Begins by closing the bracket that the calling sentence opens, so the text before it must
// contain "(" followed by the detail or part name.
const std::string damagedAdvice =
    "). It may be damaged. If PowerPoint can still open it, saving a fresh copy from there often fixes it.";

// Some kinds quote the error's detail and others its part; those with a fixed remedy quote
// neither.
std::string sentence(const PresentationThemeError& error) {
    using Kind = PresentationThemeError::Kind;
    // There is no default case, so compilers that check enum switches can warn when a new kind has
    // no sentence.
    switch (error.kind()) {
        case Kind::unsupportedFormat:
            return "This file is not a PowerPoint presentation: " + error.detail();
        case Kind::invalidPackage:
            return "This file could not be read as a presentation (" + error.detail() + damagedAdvice;
        case Kind::malformedXML:
            return "One part of this presentation could not be read (" + error.part() + damagedAdvice;
        case Kind::invalidTheme:
            return "The theme definition in this presentation could not be read (" + error.part() + ").";
        case Kind::validationFailed:
            return "This would not have produced a valid file, so nothing was written: " + error.detail();
        case Kind::writeFailed:
            return "This presentation could not be saved: " + error.detail();
        case Kind::unsupportedForWriting:
            return "This presentation can't be saved as a repaired copy: " + error.detail();
        case Kind::legacyBinaryPresentation:
            return "This is a PowerPoint 97\u20132003 file (.ppt). Open it in PowerPoint and save it as .pptx, "
                   "then bring it back here.";
        case Kind::encryptedPresentation:
            return "This presentation is password-protected. Remove the password in PowerPoint, then open it here.";
        case Kind::themeFolderUnavailable:
            return "Tavolin has no access to an Office theme folder yet. Choose one in Office Library first.";
        case Kind::permissionDenied:
            return "Tavolin is not allowed to use this file or folder. Check its permissions, then choose it again.";
    }
    // Reached only by a kind value that matches no case.
    return unexpected;
}

}  // namespace

std::string errorDescription(const std::exception& error) {
    if (const auto* own = dynamic_cast<const PresentationThemeError*>(&error)) return own->description();
    // Package errors are described here but not in userMessage, where they get the general
    // sentence.
    if (const auto* package = dynamic_cast<const OOXMLCore::OOXMLError*>(&error)) return package->description();
    return error.what();
}

std::string userMessage(const std::exception& error) {
    if (const auto* own = dynamic_cast<const PresentationThemeError*>(&error)) return sentence(*own);
    // Its what() is already written for users, unlike that of other exceptions.
    if (dynamic_cast<const MissingFileError*>(&error)) return error.what();
    return unexpected;
}

// Rethrows to recover the type, then uses the overload above. A null pointer and a thrown object
// not derived from std::exception both end in the general sentence.
std::string userMessage(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return userMessage(caught);
    } catch (...) {
    }
    return unexpected;
}

}  // namespace Tavolin
