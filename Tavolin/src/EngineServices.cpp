// The inspector's engine: the presentation adapter's open and reads, and the audit engine.
#include <Tavolin/InspectorModel.hpp>

#include <Tavolin/MissingFileError.hpp>

#include <AuditEngine/AuditEngine.hpp>
#include <PPTXAdapter/PresentationDocument.hpp>

namespace Tavolin {

InspectionServices InspectionServices::engine() {
    return {[](const std::filesystem::path& url, const Platform::CancellationToken& token) {
                // open() takes no token, so the scope is set up before it and lasts until the
                // lambda returns. readConcurrently is given the token directly.
                const Platform::CancellationScope scope(token);
                // The inner lambda refers to url and token of the outer call, so it must not be
                // kept beyond it.
                return readingFile(url, [&] {
                    const auto document = PPTXAdapter::PresentationDocument::open(url);
                    return readConcurrently(document, token);
                });
            },
            [](const auto& inventory, const auto& themes, const auto& inputs) {
                return AuditEngine::audit(inventory, themes, inputs);
            }};
}

}  // namespace Tavolin
