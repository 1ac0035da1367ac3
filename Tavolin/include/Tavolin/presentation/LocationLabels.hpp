#pragma once
// Where an occurrence was found, in words: the part a location lies in
// ("Slide 3", "Notes for slide 4", "Presentation defaults") and the kind of
// run properties it was read from. The repair pages' change lists show the
// same part labels.
//
// The pages' fixed texts are English keys; a key with "%lld" takes its
// numbers in order through fillIn().
#include <initializer_list>
#include <string>
#include <string_view>

#include <PresentationModel/PresentationLocation.hpp>
#include <PresentationModel/RunPropertySite.hpp>

namespace Tavolin {

/// The key with each "%lld" replaced by the next of `values`, already formatted.
std::string fillIn(std::string_view key, std::initializer_list<std::string_view> values);

/// The part a location lies in; its ordinal in plain decimal, no grouping.
std::string partLabel(const PresentationModel::PresentationLocation& location);

std::string label(PresentationModel::RunPropertySite site);

}  // namespace Tavolin
