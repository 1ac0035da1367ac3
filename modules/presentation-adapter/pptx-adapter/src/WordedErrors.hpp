#pragma once
// The one place where what the adapter's steps throw becomes what its callers are told. Every
// public call of PresentationDocument runs its work through worded(), so the app only ever meets
// a PresentationThemeError (which it words for users) or a cancellation; anything else that
// escapes is a fault of ours, and the app says so.
#include <OOXMLCore/OOXMLError.hpp>
#include <Platform/Tasks.hpp>
#include <PresentationModel/PresentationThemeError.hpp>

#include <new>
#include <stdexcept>

namespace PPTXAdapter {

// Running out of memory on a bounded package means its content asks for more than any real deck.
inline PresentationModel::PresentationThemeError tooLargeToRead() {
    return PresentationModel::PresentationThemeError::invalidPackage(
        "it is too large or too damaged to read in the memory available");
}

// Runs the call; package-core errors (the byte-level scanners' malformed XML included) become
// PresentationThemeError case by case, and an allocation failure the too-large refusal.
template <class Call>
decltype(auto) worded(Call&& call) {
    try {
        return call();
    } catch (const PresentationModel::PresentationThemeError&) {
        throw;
    } catch (const Platform::CancellationError&) {
        throw;
    } catch (const OOXMLCore::OOXMLError& error) {
        throw PresentationModel::PresentationThemeError::wrapping(error);
    } catch (const std::bad_alloc&) {
        throw tooLargeToRead();
    } catch (const std::length_error&) {
        throw tooLargeToRead();
    }
}

}  // namespace PPTXAdapter
