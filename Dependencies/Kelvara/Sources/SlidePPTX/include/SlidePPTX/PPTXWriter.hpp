#pragma once
// Writes one presentation as the bytes of a PPTX package. A writer lives for
// one write: made with the model, the target format and the options, write()
// is called once, and the writer is dropped. It works on its own copy of the
// model, so a failed write leaves the caller's presentation untouched and
// returns nothing.
//
// The model is validated first (ModelValidation). A presentation without a
// preserved source becomes a new package built from fixed templates. A read
// presentation whose model still equals what was read returns its source
// bytes unchanged; a changed one is written by patching only the source parts
// the change reaches, every other part being copied from the source archive
// as stored. A change that could only be written by dropping content the
// model does not hold is refused with SlideError::unsafeEdit. Slides
// duplicated or imported into a presentation (its slideClones) are installed
// from their clone records into both kinds of package.
//
// The package being built is an OutputPackage: part names are package paths
// without a leading "/", and a part not stored anew is copied from the source
// archive as stored there.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/PackageGraph.hpp>
#include <SlideCore/Presentation.hpp>
#include <SlideCore/SlideClone.hpp>
#include <SlideCore/WarningCollector.hpp>
#include <SlideCore/WriteOptions.hpp>
#include <SlideCore/WriteResult.hpp>
#include <SlidePPTX/OutputPackage.hpp>

namespace SlidePPTX {

class PPTXWriter final {
public:
    PPTXWriter(SlideCore::Presentation presentation, SlideCore::PresentationFormat format,
               SlideCore::WriteOptions options);
    // The output refers to the model's preserved package: the writer stays where it is made.
    PPTXWriter(const PPTXWriter&) = delete;
    PPTXWriter& operator=(const PPTXWriter&) = delete;

    /// The whole write. Throws SlideError (invalidModel from validation and
    /// the builders, unsafeEdit for what cannot be written, the package
    /// layer's errors) or Platform::CancellationError.
    SlideCore::WriteResult write();

    // ---- Shared by every writing step ----

    /// The output's OutputPackage::put.
    void put(const std::string& name, std::string_view xml, std::optional<std::string> type = std::nullopt) {
        output_.put(name, xml, std::move(type));
    }
    /// The output's OutputPackage::unique.
    std::string unique(std::string_view directory, std::string_view extension) {
        return output_.unique(directory, extension);
    }
    /// The output's OutputPackage::parse.
    SlideCore::MarkupNode::Pointer parse(const std::string& name) const { return output_.parse(name); }
    /// Records a rewrittenContent warning; without a slide id, the slide
    /// written to `part` is named, when there is one.
    void warning(const std::string& part, const std::string& element, const std::string& message,
                 std::optional<SlideCore::FeatureID> feature = std::nullopt,
                 std::optional<std::string> slideID = std::nullopt,
                 std::optional<std::string> elementID = std::nullopt);
    /// The output's OutputPackage::relationships.
    SlideCore::MarkupNode::Pointer relationships(std::string_view name) const { return output_.relationships(name); }
    /// The id of an equal relationship already there, else of a new one named
    /// "kvrId" + the smallest free number. Internal targets are "/" + a part
    /// name; short types lie under the officeDocument relationships base.
    static std::string addRelationship(SlideCore::MarkupNode& rels, std::string_view type, std::string_view target,
                                       bool external, bool strict);
    /// The smallest free shape id from 2, added to `ids`.
    static std::string nextID(std::set<std::string>& ids);
    /// The relationship of a hyperlink. Throws SlideError::invalidModel for a
    /// slide link to no slide and no part.
    std::string linkID(const SlideCore::Link& link, SlideCore::MarkupNode& rels, bool strict) const;
    /// The relationship of a picture, storing its bytes as a new media part
    /// when it carries them. Throws SlideError::invalidModel without bytes and
    /// without an existing part.
    std::string imageID(const SlideCore::Image& image, SlideCore::MarkupNode& rels, bool strict);

    // ---- New packages (WriterCreate.cpp) ----

    /// Fills `parts` with a complete package for a presentation without a source.
    void create();
    /// A new slide part at `path` with its relationships and notes.
    void slideXML(const SlideCore::Slide& slide, const std::string& path, const std::string& layout);
    /// A new shape-tree element with id `id`; its children take ids from `ids`.
    SlideCore::MarkupNode::Pointer elementXML(const SlideCore::Element& element, const std::string& id,
                                              SlideCore::MarkupNode& rels, bool strict, std::set<std::string>& ids);
    /// A new notes slide for the slide at `slidePath`; returns its name.
    std::string newNotes(const SlideCore::TextBody& notes, const std::string& slidePath);
    /// The notes master new notes slides refer to, made on first need.
    std::string ensureNotesMaster();

    // ---- Editing a read package (WriterEdit.cpp) ----

    /// Patches the preserved package: the slide list, size, first slide
    /// number, changed and added slides, core properties and content types.
    /// Throws SlideError::unsafeEdit for a deleted slide something else still
    /// refers to and for a slide added to a Strict package or without a
    /// layout, the patching steps' errors and the package layer's.
    void edit(const SlideCore::Preservation& storage);
    /// Writes the model's metadata into the core-properties part, or adds one.
    void patchMetadata(const SlideCore::Preservation& storage);

    // ---- Patching slides, elements and tables (SlidePatching.cpp, TablePatching.cpp) ----

    /// Brings the slide part at `path` (and its notes slide) in line with the
    /// model, `original` being the slide it was read or cloned as. `storage`
    /// is null for a new package, `clone` for a slide that was not cloned;
    /// element deletions are checked against the clone's inventory, else
    /// against the preserved package's. Throws SlideError::unsafeEdit for a
    /// change that would drop content or break a reference, invalidModel
    /// for one the model cannot mean, and the builders' errors.
    void patchSlide(const SlideCore::Slide& slide, const SlideCore::Slide& original, const std::string& path,
                    const SlideCore::Preservation* storage, const SlideCore::SlideClone* clone);
    /// Rebuilds the member list of a shape tree or group from the model.
    void patchElements(const std::vector<SlideCore::Element>& elements, const std::vector<SlideCore::Element>& original,
                       SlideCore::MarkupNode& parent, const std::string& path, SlideCore::MarkupNode& rels, bool strict,
                       std::set<std::string>& ids);
    /// Patches the node of one changed element.
    void patchElement(const SlideCore::Element& element, const SlideCore::Element& original,
                      SlideCore::MarkupNode& node, const std::string& path, SlideCore::MarkupNode& rels, bool strict,
                      std::set<std::string>& ids);
    /// Patches an a:tbl in place; false, with nothing changed, when the grid's
    /// shape differs and the table has to be rebuilt.
    bool patchTable(const SlideCore::Table& table, const SlideCore::Table& original, SlideCore::MarkupNode& node,
                    const std::string& path, SlideCore::MarkupNode& rels, bool strict);

    // ---- Duplicated and imported slides (WriterClones.cpp) ----

    /// Puts the parts of every clone record into the output with their content
    /// types, and the record's slide part into slidePaths. Throws
    /// SlideError::unsafeEdit when two records, or a record and a part written
    /// earlier, give one name different bytes.
    void installClones();
    /// Aims each recorded link to another slide at the part that slide is
    /// written to. Call once every slide has its part name. Throws
    /// SlideError::unsafeEdit for a link of a slide still shown to a slide that
    /// is gone or has no part, invalidRelationship for a missing relationship.
    void resolveCloneLinks();
    /// Lists every copied slide master in the presentation part `root`, with a
    /// relationship in `rels` (the presentation part's relationships) and an id
    /// no master or layout uses; the caller stores both trees. Throws
    /// SlideError::limitExceeded when no id is free.
    void registerClonedMasters(SlideCore::MarkupNode& root, SlideCore::MarkupNode& rels, bool strict);
    /// Checks that every internal relationship of a copied part leads to a
    /// part of the output. Throws SlideError::invalidRelationship or missingPart.
    void validateCloneDependencies() const;
    /// Gives the layouts of copied masters ids no other master or layout uses.
    /// Throws SlideError::limitExceeded when no id is free.
    void normalizeClonedLayoutIDs();

private:
    /// The reference inventory of the preserved package, built on first need.
    const SlideCore::PackageGraph& inventory(const SlideCore::Preservation& storage);
    bool holdsSlide(const SlideCore::CanonicalText& id) const;
    /// parse() of a part the output must hold; SlideError::missingPart otherwise.
    SlideCore::MarkupNode::Pointer outputPart(const std::string& name) const;
    std::set<std::string> copiedMasters() const;
    /// The layout ids listed by the output's masters other than copied ones.
    std::set<std::uint32_t> layoutIDsOfOtherMasters() const;

    SlideCore::Presentation presentation_;
    SlideCore::PresentationFormat format_;
    SlideCore::WriteOptions options_;
    OutputPackage output_;
    std::map<SlideCore::CanonicalText, SlideCore::CanonicalText> slidePaths_;
    SlideCore::WarningCollector warnings_;
    std::optional<std::string> notesMasterPath_;
    std::optional<SlideCore::PackageGraph> inventory_;
};

}  // namespace SlidePPTX
