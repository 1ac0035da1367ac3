#pragma once
// Relationships the writer adds to a part: one per target, reused when an
// equal one is there, with the hyperlink and picture relationships of the
// model's links and images.
#include <string>
#include <string_view>

#include <SlideCore/Image.hpp>
#include <SlideCore/MarkupNode.hpp>
#include <SlideCore/TextRun.hpp>
#include <SlidePPTX/WriterCore.hpp>

namespace SlidePPTX {

/// The id of an equal relationship already in `rels`, else of a new one named
/// "kvrId" + the smallest free number. Internal targets are "/" + a part
/// name; short types lie under the officeDocument relationships base.
std::string addRelationship(SlideCore::MarkupNode& rels, std::string_view type, std::string_view target, bool external,
                            bool strict);
/// The relationship of a hyperlink. Throws SlideError::invalidModel for a
/// slide link to no slide and no part.
std::string linkID(const WriterCore& writer, const SlideCore::Link& link, SlideCore::MarkupNode& rels, bool strict);
/// The relationship of a picture, storing its bytes as a new media part
/// when it carries them. Throws SlideError::invalidModel without bytes and
/// without an existing part.
std::string imageID(WriterCore& writer, const SlideCore::Image& image, SlideCore::MarkupNode& rels, bool strict);

}  // namespace SlidePPTX
