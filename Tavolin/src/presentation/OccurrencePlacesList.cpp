/*
 * Turns the places recorded for a key into display rows, each with a line saying where it is, a
 * preview and a repeat count. placesList looks up the key, and placeRow and detailLine build each
 * row.
 */
#include <Tavolin/presentation/OccurrencePlacesList.hpp>

#include <Tavolin/presentation/CountFormat.hpp>
#include <Tavolin/presentation/LocationLabels.hpp>

namespace Tavolin {

std::string moreNotShown(std::int64_t count) {
    return fillIn("%lld more not shown", {formatCount(count)});
}

std::string detailLine(const PlaceDescriptor& place) {
    std::string line = partLabel(place.location);
    const auto add = [&line](const std::string& piece) { line += " \u00B7 " + piece; };
    // The object's name is preferred, with the part's name as the substitute; if neither is known
    // the line goes straight on. An object named Title on slide 3 at level 2, paragraph 4, gives
    // "Slide 3 · Title · Level 2 · Paragraph 4".
    if (place.object && place.object->name)
        add(place.object->name->str());
    else if (place.location.partName)
        add(place.location.partName->str());
    if (place.location.listLevel) add(fillIn("Level %lld", {std::to_string(*place.location.listLevel)}));
    if (place.location.paragraphIndex) add(fillIn("Paragraph %lld", {std::to_string(*place.location.paragraphIndex)}));
    return line;
}

PlaceRow placeRow(const OccurrencePlace& place) {
    PlaceRow row;
    row.detail = detailLine(place.place);
    const auto& text = place.place.previewText;
    // Empty preview text is treated like none, so the row shows the kind of run instead of a
    // blank.
    row.preview = text && !text->empty() ? text->str() : label(place.place.site);
    // A single occurrence gets no count; two give "×2".
    if (place.count >= 2) row.countText = fillIn("\u00D7%lld", {formatCount(place.count)});
    return row;
}

PlacesList placesList(const OccurrenceIndex& index, const std::string& key) {
    PlacesList list;
    const OccurrencePlaces* places = index.places(key);
    // A key the index lacks gives an empty list, not an error.
    if (!places) return list;
    list.rows.reserve(places->shown.size());
    for (const auto& place : places->shown) list.rows.push_back(placeRow(place));
    if (places->remainingOccurrences >= 1) list.moreLine = moreNotShown(places->remainingOccurrences);
    return list;
}

}  // namespace Tavolin
