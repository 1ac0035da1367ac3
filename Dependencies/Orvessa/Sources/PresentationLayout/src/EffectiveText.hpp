#pragma once
// Effective text: body properties inherited along the chain, and for each
// paragraph the cascade of presentation defaults, master text styles, list
// styles and sample paragraphs of layout and master placeholders, the
// paragraph's own properties and its runs.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SlideCore/TextBody.hpp>

#include "InheritanceChain.hpp"
#include "InheritanceNotices.hpp"

namespace Orvessa::PresentationLayout {

/// The master's text styles by list name ("titleStyle", "bodyStyle", "otherStyle"), as its typed read gave them.
using MasterTextStyles = std::map<SlideCore::CanonicalText, SlideCore::TextListStyle>;

class EffectiveText {
public:
    /// What lies beyond every chain of one slide: the presentation's default
    /// text style as read and as the raw defaultTextStyle node, and the
    /// master's text styles. All are held, not copied.
    EffectiveText(const std::optional<SlideCore::TextListStyle>& presentationModel,
                  const InheritanceXML* presentationDefaults, const MasterTextStyles& masterStyles,
                  InheritanceNotices& notices)
        : presentationModel_(presentationModel),
          presentationDefaults_(presentationDefaults),
          masterStyles_(masterStyles),
          notices_(notices) {}

    /// The body in its effective form. `master` is the master root whose
    /// txStyles the body falls back to, under the list the placeholder `kind`
    /// picks (a ph type; none for a shape that is no placeholder).
    SlideCore::TextBody resolve(SlideCore::TextBody body, const InheritanceChain& chain, const InheritanceXML* master,
                                const std::optional<std::string>& kind);

private:
    /// What every paragraph of one text body inherits from.
    struct TextSources {
        const InheritanceChain& chain;
        const InheritanceXML* masterList;             // the master's titleStyle, bodyStyle or otherStyle
        const SlideCore::TextListStyle* masterModel;  // the same style as the typed master read it
        /// For each chain member but the last, its first sample paragraph properties at each
        /// level 0 to 8 (an absent pPr is none, as is a missing level).
        std::vector<std::array<const InheritanceXML*, 9>> samples;
    };
    void inheritBodyProperties(SlideCore::TextBody& body, const std::vector<const InheritanceXML*>& bodyProperties,
                               const InheritanceXML* nearestBody, const std::string& id);
    SlideCore::Paragraph effectiveParagraph(SlideCore::Paragraph paragraph, const TextSources& sources,
                                            const InheritanceXML* xmlParagraph, const std::string& id);
    SlideCore::TextStyle textStyle(const InheritanceXML* properties, const std::string& id);
    std::optional<SlideCore::Color> textColor(const InheritanceXML* properties, const std::string& id);
    SlideCore::ParagraphStyle paragraphStyle(const InheritanceXML* properties, const std::string& id);

    const std::optional<SlideCore::TextListStyle>& presentationModel_;
    const InheritanceXML* presentationDefaults_;
    const MasterTextStyles& masterStyles_;
    InheritanceNotices& notices_;
};

}  // namespace Orvessa::PresentationLayout
