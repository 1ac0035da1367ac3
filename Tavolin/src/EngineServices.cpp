// The inspector's engine: the presentation adapter's open and reads, and the audit engine.
#include <Tavolin/InspectorModel.hpp>

#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

namespace Tavolin {

namespace {

// Until the adapter's external-link listing is built, a deck is read as having no links.
struct LinklessDocument : PPTXAdapter::PresentationDocument {
    std::vector<PresentationModel::ExternalLink> externalLinks() const { return {}; }
};

}  // namespace

InspectionServices InspectionServices::engine() {
    return {[](const std::filesystem::path& url, const Platform::CancellationToken& token) {
                const Platform::CancellationScope scope(token);
                const LinklessDocument document{PPTXAdapter::PresentationDocument::open(url)};
                return readConcurrently(document, token);
            },
            &AuditEngine::audit};
}

}  // namespace Tavolin
