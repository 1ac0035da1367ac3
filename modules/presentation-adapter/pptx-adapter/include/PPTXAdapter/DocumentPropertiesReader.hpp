#pragma once
// The deck's document properties, read from its core and application property parts.
namespace PresentationModel {
struct DocumentProperties;
}

namespace PPTXAdapter {

class PresentationDocument;

// The values found in the property parts present; a missing part is no error. Throws the wrapped
// package error or malformedXML for a part that cannot be read or parsed.
PresentationModel::DocumentProperties documentProperties(const PresentationDocument& document);

}  // namespace PPTXAdapter
