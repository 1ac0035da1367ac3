#pragma once
// The save action of a scheme editor whose schemes live in the theme library.
// A new scheme (or one the caller holds) becomes a new file named after the
// display name. An edited file is first renamed when the name changed, then
// rewritten; a rename that succeeded before a failed rewrite is remembered,
// so the next Save of the same sheet rewrites the renamed file instead of
// looking for the old one. Each failure is the model's lastError; the reply
// says whether the scheme was stored.
#include <Tavolin/library/ColorSchemeEditor.hpp>
#include <Tavolin/library/FontSchemeEditor.hpp>

namespace Tavolin {

class LibraryModel;

ColorSchemeEditor::SaveAction librarySaveAction(LibraryModel& model, const ColorSchemeEditor::Mode& mode);
FontSchemeEditor::SaveAction librarySaveAction(LibraryModel& model, const FontSchemeEditor::Mode& mode);

}  // namespace Tavolin
