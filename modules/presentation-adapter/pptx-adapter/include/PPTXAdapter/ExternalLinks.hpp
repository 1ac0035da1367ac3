#pragma once
// The external links of a deck: every relationship that leaves the package.
#include <vector>

namespace PresentationModel {
struct ExternalLink;
}

namespace PPTXAdapter {

class PresentationDocument;

// Every external relationship of the package, part by part in repair part-job order, then the
// parts without a job (the package itself first) in path order.
std::vector<PresentationModel::ExternalLink> externalLinks(const PresentationDocument& document);

}  // namespace PPTXAdapter
