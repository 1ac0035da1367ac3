#pragma once

// A byte-level tokenizer for XML parts: it reports every start and end tag with
// its exact byte range so that callers can patch precise ranges and leave all
// other bytes untouched. It builds no tree, reports no text and checks neither
// nesting nor names.

#include <OOXMLCore/ByteRange.hpp>

#include <concepts>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace OOXMLCore {

// A set of names that can be searched with a string_view.
using NameSet = std::set<std::string, std::less<>>;

namespace XMLTokenizer {

// The views in events point into the walked bytes or into the walk's own
// buffers: they are valid only during the handler call that receives them.
// Names and values are UTF-8, invalid sequences replaced by U+FFFD.
struct Attribute {
    std::string_view name;   // qualified, as written (for example r:id)
    std::string_view value;  // character references decoded
    ByteRange valueRange;    // the raw value strictly between the quotes
    std::uint8_t quote = '"';
};

// A start tag or an empty-element tag; range runs from "<" to just after ">".
struct StartTag {
    std::string_view name;
    ByteRange range;
    bool isSelfClosing = false;
    std::span<const Attribute> attributes;  // only the selected ones, in document order
};

struct EndTag {
    std::string_view name;
    ByteRange range;
};

using Event = std::variant<StartTag, EndTag>;

// A non-owning reference to the caller's event handler; the handler may throw.
class EventHandler {
public:
    template <class F>
    requires std::invocable<F&, const Event&> &&(!std::same_as<std::remove_cvref_t<F>, EventHandler>)
        EventHandler(F&& handler) noexcept  // NOLINT: implicit by design, like a function reference
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(handler)))),
          call_([](void* object, const Event& event) { (*static_cast<std::remove_reference_t<F>*>(object))(event); }) {}

    void operator()(const Event& event) const { call_(object_, event); }

private:
    void* object_;
    void (*call_)(void*, const Event&);
};

// Walks the bytes once, in document order. An element's attributes are reported
// when attributeNames holds their qualified name and inElements is empty or holds
// the element's qualified name; with an empty attributeNames none are reported.
// Throws OOXMLError::malformedXML(partPath, "<fault> at byte N") on the first
// lexical fault, and passes on whatever the handler throws.
void walk(std::span<const std::uint8_t> bytes, std::string_view partPath, const NameSet& attributeNames,
          const NameSet& inElements, EventHandler handler);

// The same walk reporting no attributes.
void walk(std::span<const std::uint8_t> bytes, std::string_view partPath, EventHandler handler);

}  // namespace XMLTokenizer
}  // namespace OOXMLCore
