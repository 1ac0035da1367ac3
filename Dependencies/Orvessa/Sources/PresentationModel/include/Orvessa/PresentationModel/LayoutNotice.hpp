#pragma once
// Something approximated, replaced or left out while laying out; it never
// stops the work. A slide's list never holds two equal notices; the
// document's holds one per reader diagnostic.
#include <optional>
#include <string>

namespace Orvessa::PresentationModel {

struct LayoutNotice {
    /// Dotted, such as "layout.background" or "reader." and a reader's code.
    std::string code{};
    /// One Japanese sentence for people.
    std::string message{};
    std::optional<std::string> slideID{};
    /// Absent when the notice concerns no single element (never equal to an empty one).
    std::optional<std::string> elementID{};

    bool operator==(const LayoutNotice&) const = default;
};

}  // namespace Orvessa::PresentationModel
