#include "FontTables.hpp"

namespace Orvessa::PresentationRendering::FontTables {

std::optional<std::vector<std::uint8_t>> copy(hb_face_t* face, std::string_view tag) {
    if (tag.size() != 4) return std::nullopt;
    hb_tag_t table = HB_TAG(tag[0], tag[1], tag[2], tag[3]);
    // HarfBuzz answers an empty blob both for a missing table and an empty one;
    // the table directory tells them apart.
    unsigned count = hb_face_get_table_tags(face, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_face_get_table_tags(face, 0, &count, tags.data());
    bool present = false;
    for (unsigned i = 0; i < count; ++i) present = present || tags[i] == table;
    if (!present) return std::nullopt;
    hb_blob_t* blob = hb_face_reference_table(face, table);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::vector<std::uint8_t> bytes(data, data + length);
    hb_blob_destroy(blob);
    return bytes;
}

}  // namespace Orvessa::PresentationRendering::FontTables
