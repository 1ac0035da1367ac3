/*
 * Serves slides on demand from an opened package, using a list of id and path pairs fixed at
 * construction. A descriptor's index is the position that `slide` accepts, and `asset` goes
 * straight to the package archive.
 */
#include "PPTXSlideSource.hpp"

#include <memory>

#include <SlideCore/SlideError.hpp>

namespace SlidePPTX {

using namespace SlideCore;

PPTXSlideSource::PPTXSlideSource(const PPTXReader& reader, PresentationSummary summary,
                                 std::vector<std::pair<std::string, std::string>> list)
    : data_(reader.data),
      package_(reader.package),
      options_(reader.options),
      summary_(std::move(summary)),
      list_(std::move(list)) {}

std::vector<SlideDescriptor> PPTXSlideSource::slideDescriptors() const {
    std::vector<SlideDescriptor> result;
    result.reserve(list_.size());
    for (std::size_t index = 0; index < list_.size(); ++index) {
        result.push_back(SlideDescriptor{list_[index].first, "", static_cast<std::int64_t>(index)});
    }
    return result;
}

SlideReadResult PPTXSlideSource::slide(std::int64_t position) const {
    // With three slides, positions 0 to 2 pass, while -1 and 3 throw.
    if (position < 0 || static_cast<std::uint64_t>(position) >= list_.size()) {
        throw SlideError::invalidModel("reader index範囲外");
    }
    const PPTXReader reader(data_, package_, options_);
    const auto& [id, path] = list_[static_cast<std::size_t>(position)];
    // The slide has to be read before the warnings are taken, since reading is what fills this
    // reader's collector.
    Slide slide = reader.readSlide(id, path);
    return SlideReadResult(std::move(slide), reader.warnings->result());
}

SharedBytes PPTXSlideSource::asset(std::string_view path) const {
    // The path is not checked against the slide list, and each call reads the archive again into a
    // buffer of its own.
    return std::make_shared<const Bytes>(package_.archive().read(path));
}

}  // namespace SlidePPTX
