#include <SlidePPTX/ReadSession.hpp>

#include <array>
#include <optional>
#include <utility>

#include <Platform/Tasks.hpp>

namespace SlidePPTX {

using namespace SlideCore;

namespace {

// Content types of the parts every slide may lead to: kept once read.
constexpr std::array<std::string_view, 8> sharedTypeEndings = {
    ".main+xml",  ".slideMaster+xml",     ".slideLayout+xml", ".notesMaster+xml",
    ".theme+xml", ".core-properties+xml", ".tableStyles+xml", ".presProps+xml",
};

}  // namespace

std::shared_ptr<const ReadSession> ReadSession::open(SharedBytes data, const PackageLimits& limits) {
    OPCPackage package(data, limits);
    return std::make_shared<const ReadSession>(std::move(data), std::move(package), limits);
}

std::shared_ptr<const ReadSession> ReadSession::open(PackageArchive archive, const PackageLimits& limits) {
    OPCPackage package(std::move(archive), limits);
    return std::make_shared<const ReadSession>(nullptr, std::move(package), limits);
}

ReadSession::ReadSession(SharedBytes data, OPCPackage package, const PackageLimits& limits)
    : data_(std::move(data)), package_(std::move(package)), limits_(limits) {}

bool ReadSession::isShared(std::string_view path) const {
    const std::optional<std::string> type = package_.type(path);
    if (!type) return false;
    for (const std::string_view ending : sharedTypeEndings) {
        if (type->ends_with(ending)) return true;
    }
    return false;
}

std::shared_ptr<ReadSession::Part> ReadSession::keptPart(std::string_view path, Keeping keeping) const {
    const CanonicalText name(path);
    const bool kept = keeping == Keeping::everyPart || isShared(path);
    const std::lock_guard lock(mutex_);
    const auto found = parts_.find(name);
    if (found != parts_.end()) return found->second;
    return kept ? parts_.emplace(name, std::make_shared<Part>()).first->second : nullptr;
}

SharedBytes ReadSession::bytes(std::string_view path) const {
    const auto inflate = [&] {
        Platform::checkCancellation();
        auto bytes = std::make_shared<const Bytes>(package_.archive().read(path));
        Platform::checkCancellation();
        return bytes;
    };
    const std::shared_ptr<Part> part = keptPart(path, Keeping::sharedParts);
    if (!part) return inflate();
    // A failed inflation leaves the flag unset, so the next caller meets the same error.
    std::call_once(part->inflated, [&] { part->bytes = inflate(); });
    return part->bytes;
}

MarkupNode::Pointer ReadSession::tree(std::string_view path, Keeping keeping) const {
    const std::shared_ptr<Part> part = keptPart(path, keeping);
    if (!part) return parse(*bytes(path), path);
    std::call_once(part->parsed, [&] { part->tree = parse(*bytes(path), path); });
    return part->tree;
}

std::size_t ReadSession::parseCount() const {
    const std::lock_guard lock(mutex_);
    return parses_;
}

MarkupNode::Pointer ReadSession::parse(const Bytes& bytes, std::string_view path) const {
    {
        const std::lock_guard lock(mutex_);
        ++parses_;
    }
    return MarkupNode::parse(bytes, path, limits_);
}

}  // namespace SlidePPTX
