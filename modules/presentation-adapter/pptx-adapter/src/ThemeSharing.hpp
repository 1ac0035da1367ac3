#pragma once
#include <PPTXAdapter/MasterEntry.hpp>

#include <cstdint>
#include <vector>

namespace PPTXAdapter {

// The other masters whose theme is the same part, in master order: they change with it.
inline std::vector<std::int64_t> mastersSharing(const std::vector<MasterThemeLocation>& locations,
                                                const MasterThemeLocation& location) {
    std::vector<std::int64_t> indexes;
    for (const auto& other : locations) {
        if (other.index != location.index && other.themePath == location.themePath) indexes.push_back(other.index);
    }
    return indexes;
}

}  // namespace PPTXAdapter
