#pragma once
// The relationship parts of one opened document, each parsed on first use and shared by the
// document and all its copies. Several reads walk the same slides' relationships (the plan, the
// master outline, the sharing facts); the package never changes, so each part is inflated and
// parsed once. Only successful reads are kept: a part that fails fails again on the next call.
#include <OOXMLCore/RelationshipSet.hpp>

#include <array>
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
        Shard& shard = shardOf(partPath);
        std::optional<std::promise<Entry>> reading;
        std::shared_future<Entry> result;
        {
            const std::lock_guard lock(shard.mutex);
            if (const auto known = shard.parts.find(partPath); known != shard.parts.end()) {
                result = known->second;
            } else {
                result = reading.emplace().get_future().share();
                shard.parts.emplace(partPath, result);
            }
        }
        if (!reading) {
            try {
                return result.get();
            } catch (...) {
                return find(partPath, read);
            }
        }
        try {
            auto entry = std::make_shared<const std::optional<OOXMLCore::RelationshipSet>>(read());
            reading->set_value(entry);
            return entry;
        } catch (...) {
            {
                const std::lock_guard lock(shard.mutex);
                shard.parts.erase(partPath);
            }
            reading->set_exception(std::current_exception());
            throw;
        }
    }

private:
    // The parts are spread over several maps, each with its own lock: the reads of a deck's
    // slides ask for hundreds of parts at once from every thread of the pool, and one lock
    // would have them queue for it.
    struct Shard {
        std::mutex mutex;  // guards parts
        std::unordered_map<std::string, std::shared_future<Entry>> parts;
    };
    static constexpr std::size_t shardCount = 16;

    Shard& shardOf(const std::string& partPath) { return shards_[std::hash<std::string>{}(partPath) % shardCount]; }

    std::array<Shard, shardCount> shards_;
};

}  // namespace PPTXAdapter
