#pragma once
// The relationship parts of one opened document, each parsed on first use and shared by the
// document and all its copies. Several reads walk the same slides' relationships (the plan, the
// master outline, the sharing facts); the package never changes, so each part is inflated and
// parsed once. Only successful reads are kept: a part that fails fails again on the next call.
#include <OOXMLCore/RelationshipSet.hpp>

#include <functional>
#include <future>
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
    // first time. A call that comes while another is reading the same part waits for that read
    // rather than making its own; when that read fails, the waiting call reads for itself.
    Entry find(const std::string& partPath, const std::function<std::optional<OOXMLCore::RelationshipSet>()>& read) {
        std::promise<Entry> reading;
        std::shared_future<Entry> result;
        bool isReader = false;
        {
            const std::lock_guard lock(mutex_);
            if (const auto known = parts_.find(partPath); known != parts_.end()) {
                result = known->second;
            } else {
                result = reading.get_future().share();
                parts_.emplace(partPath, result);
                isReader = true;
            }
        }
        if (!isReader) {
            try {
                return result.get();
            } catch (...) {
                return find(partPath, read);
            }
        }
        try {
            auto entry = std::make_shared<const std::optional<OOXMLCore::RelationshipSet>>(read());
            reading.set_value(entry);
            return entry;
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                parts_.erase(partPath);
            }
            reading.set_exception(std::current_exception());
            throw;
        }
    }

private:
    std::mutex mutex_;  // guards parts_
    std::unordered_map<std::string, std::shared_future<Entry>> parts_;
};

}  // namespace PPTXAdapter
