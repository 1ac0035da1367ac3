#pragma once
// The repair choices the repair pages collect, one value per choice, before
// they become a plan. Texts typed by the user are kept as entered; plan
// building trims them. Texts compare under canonical equivalence.
//
// Font, language, link and theme drafts are identified by `id`: two drafts with
// different ids are different drafts even when all else agrees. The two master
// drafts are addressed by master number (as the inspection numbers masters, from 1).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/ExternalLink.hpp>
#include <Tavolin/repair/FontRuleScope.hpp>
#include <Themes/FontName.hpp>
#include <Themes/LanguageTag.hpp>
#include <Themes/ThemeColorScheme.hpp>
#include <Themes/ThemeFontRole.hpp>
#include <Themes/ThemeFontScheme.hpp>

namespace Tavolin {

using PresentationModel::CanonicalText;

/// One font replaced by another, or by a theme font.
struct FontRuleDraft {
    /// A UUID.
    std::string id;
    Themes::FontName from;
    /// The replacement's name as entered; unused while `themeRole` is set.
    CanonicalText to;
    /// When set, the replacement is the theme's headings (major) or body (minor) font.
    std::optional<Themes::ThemeFontRole> themeRole;
    FontRuleScope scope = FontRuleScope::all;

    bool operator==(const FontRuleDraft&) const = default;
};

/// One proofing language replaced by another.
struct LanguageRuleDraft {
    std::string id;
    Themes::LanguageTag from;
    /// The new tag as entered.
    CanonicalText to;

    bool operator==(const LanguageRuleDraft&) const = default;
};

/// An external link sent to a new address.
struct LinkChangeDraft {
    std::string id;
    /// The link as the inspection found it.
    PresentationModel::ExternalLink link;
    /// The new address as entered.
    CanonicalText to;

    bool operator==(const LinkChangeDraft&) const = default;
};

/// A brand theme written into one slide master's theme.
struct ThemeChangeDraft {
    std::string id;
    std::int64_t masterIndex = 0;
    /// The chosen design's name, for messages only.
    CanonicalText designName;
    Themes::ThemeFontScheme fonts;
    Themes::ThemeColorScheme colors;

    bool operator==(const ThemeChangeDraft&) const = default;
};

struct MasterRemovalDraft {
    std::int64_t masterIndex = 0;
    CanonicalText displayName;

    bool operator==(const MasterRemovalDraft&) const = default;
};

/// A slide master folded into another: its slides move onto the target's layouts.
struct MasterMergeDraft {
    std::int64_t sourceMasterIndex = 0;
    std::int64_t targetMasterIndex = 0;
    CanonicalText sourceName;
    CanonicalText targetName;
    /// Chosen destinations keyed by slide number: slide → layout number of the
    /// target master. A slide without an entry takes the automatic match.
    std::map<std::int64_t, std::int64_t> slideDestinations;

    bool operator==(const MasterMergeDraft&) const = default;
};

}  // namespace Tavolin

// Equal drafts share their identity, so hashing the identity agrees with equality.
template <>
struct std::hash<Tavolin::FontRuleDraft> {
    std::size_t operator()(const Tavolin::FontRuleDraft& draft) const { return std::hash<std::string>{}(draft.id); }
};
template <>
struct std::hash<Tavolin::LanguageRuleDraft> {
    std::size_t operator()(const Tavolin::LanguageRuleDraft& draft) const { return std::hash<std::string>{}(draft.id); }
};
template <>
struct std::hash<Tavolin::LinkChangeDraft> {
    std::size_t operator()(const Tavolin::LinkChangeDraft& draft) const { return std::hash<std::string>{}(draft.id); }
};
template <>
struct std::hash<Tavolin::ThemeChangeDraft> {
    std::size_t operator()(const Tavolin::ThemeChangeDraft& draft) const { return std::hash<std::string>{}(draft.id); }
};
template <>
struct std::hash<Tavolin::MasterRemovalDraft> {
    std::size_t operator()(const Tavolin::MasterRemovalDraft& draft) const {
        return std::hash<std::int64_t>{}(draft.masterIndex);
    }
};
template <>
struct std::hash<Tavolin::MasterMergeDraft> {
    std::size_t operator()(const Tavolin::MasterMergeDraft& draft) const {
        return std::hash<std::int64_t>{}(draft.sourceMasterIndex);
    }
};
