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
// The steps are free functions over the writer core, each concept in the
// source file and private header named for it: relationships
// (RelationshipWriting), new packages, slides, elements and notes
// (PackageCreation, SlideCreation, ElementCreation, NotesCreation), the edit
// of a read package (PackageEditing, SlideDeletion, MetadataPatching), slide,
// element and table patching (SlidePatching, ElementPatching, TablePatching)
// and copied slides (CloneInstallation).
#include <SlideCore/WriteResult.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

struct PPTXWriter : WriterCore {
    using WriterCore::WriterCore;

    /// The whole write. Throws SlideError (invalidModel from validation and
    /// the builders, unsafeEdit for what cannot be written, the package
    /// layer's errors) or Platform::CancellationError.
    SlideCore::WriteResult write();
};

}  // namespace SlidePPTX
