#pragma once
// Which run-properties element an occurrence was read from, and which language
// attribute of it.
#include <array>
#include <string_view>
#include <utility>

#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

enum class RunPropertySite {
    run,           ///< rPr of a run, field or line break
    defaultRun,    ///< defRPr of a paragraph or list level
    endParagraph,  ///< endParaRPr of a paragraph
};

constexpr std::array<std::pair<RunPropertySite, std::string_view>, 3> enumerationCases(RunPropertySite) {
    return {{{RunPropertySite::run, "run"},
             {RunPropertySite::defaultRun, "defaultRun"},
             {RunPropertySite::endParagraph, "endParagraph"}}};
}

enum class LanguageProperty {
    language,             ///< the `lang` attribute
    alternativeLanguage,  ///< the `altLang` attribute
};

constexpr std::array<std::pair<LanguageProperty, std::string_view>, 2> enumerationCases(LanguageProperty) {
    return {{{LanguageProperty::language, "language"}, {LanguageProperty::alternativeLanguage, "alternativeLanguage"}}};
}

}  // namespace PresentationModel
