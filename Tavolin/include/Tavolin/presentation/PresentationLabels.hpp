#pragma once
// The words the pages use for the inspection's values: property fields,
// package-weight categories, part kinds, link kinds, embedded-font faces and
// where a link lives. The repair pages show the same words.
#include <string>

#include <PresentationModel/DocumentProperties.hpp>
#include <PresentationModel/EmbeddedFont.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <PresentationModel/PackageWeight.hpp>
#include <PresentationModel/PresentationLocation.hpp>

namespace Tavolin {

std::string label(PresentationModel::DocumentProperties::Field field);
std::string label(PresentationModel::PackageWeight::Category category);
std::string label(PresentationModel::PresentationPartKind kind);
std::string label(PresentationModel::ExternalLink::Kind kind);
std::string label(PresentationModel::EmbeddedFont::Style style);

/// Where a link lives: "Slide 3", "Chart", "Presentation defaults" (never
/// numbered), the part's path for a part of no known kind, and "The package
/// itself" for the package's own relationships.
std::string label(const PresentationModel::LinkSource& source);

}  // namespace Tavolin
