#pragma once
// A named set of theme colors that always gives every one of the twelve
// slots a color: the only way to make one checks that.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include <Themes/ThemeColor.hpp>
#include <Themes/ThemeColorSlot.hpp>
#include <Themes/ThemeID.hpp>

namespace Themes {

class ThemeColorScheme {
public:
    using Colors = std::map<ThemeColorSlot, ThemeColor>;

    /// Nothing when a slot has no color.
    static std::optional<ThemeColorScheme> make(ThemeID id, std::string name, Colors colors);

    const ThemeID& id() const { return id_; }
    const std::string& name() const { return name_; }
    const Colors& colors() const { return colors_; }

    void setID(ThemeID id) { id_ = std::move(id); }
    void setName(std::string name) { name_ = std::move(name); }

    /// The color of a slot; every slot has one.
    const ThemeColor& operator[](ThemeColorSlot slot) const { return colors_.at(slot); }
    ThemeColor& operator[](ThemeColorSlot slot) { return colors_.at(slot); }

    /// Names compare under canonical equivalence.
    friend bool operator==(const ThemeColorScheme& a, const ThemeColorScheme& b);

private:
    ThemeColorScheme(ThemeID id, std::string name, Colors colors)
        : id_(std::move(id)), name_(std::move(name)), colors_(std::move(colors)) {}

    ThemeID id_;
    std::string name_;
    Colors colors_;
};

}  // namespace Themes

template <>
struct std::hash<Themes::ThemeColorScheme> {
    std::size_t operator()(const Themes::ThemeColorScheme& scheme) const;
};
