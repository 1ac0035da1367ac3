#pragma once
// The relationship parts of one opened document, each parsed on first use and shared by the
// document and all its copies. Several reads walk the same slides' relationships (the plan, the
// master outline, the sharing facts); the package never changes, so each part is inflated and
// parsed once. Only successful reads are kept: a part that fails fails again on the next call.
#include <OOXMLCore/RelationshipSet.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace PPTXAdapter {

class ReadRelationships {
public:
    using Entry = std::shared_ptr<const std::optional<OOXMLCore::RelationshipSet>>;

    // The relationships of partPath (none when it has no relationships part), read by `read` the
    // first time. Concurrent first calls may both read; the first result is the one kept.
    Entry find(const std::string& partPath, const std::function<std::optional<OOXMLCore::RelationshipSet>()>& read) {
        {
            const std::lock_guard lock(mutex_);
            if (const auto known = parts_.find(partPath); known != parts_.end()) return known->second;
        }
        auto entry = std::make_shared<const std::optional<OOXMLCore::RelationshipSet>>(read());
        const std::lock_guard lock(mutex_);
        return parts_.try_emplace(partPath, std::move(entry)).first->second;
    }

private:
    std::mutex mutex_;  // guards parts_
    std::unordered_map<std::string, Entry> parts_;
};

}  // namespace PPTXAdapter
