#pragma once
// What the colour and font scheme editors share: the mode a sheet is opened
// in, the editable display name, and the save run. An editor never writes a
// file: Save hands the display name and the scheme to the caller's save
// action, which answers later whether it stored them; only a true answer
// closes the sheet. While an answer is awaited Save is unavailable. GUI thread only.
#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <Themes/StoredScheme.hpp>

namespace Tavolin {

/// Which scheme a sheet starts from. `Scheme` is ThemeColorScheme or ThemeFontScheme.
template <class Scheme>
struct SchemeEditorMode {
    /// A scheme file of the theme library.
    struct Edit {
        Themes::StoredScheme<Scheme> stored;
    };
    /// A scheme the caller holds, with the name to show.
    struct Value {
        std::string displayName;
        Scheme scheme;
    };
    /// A new scheme.
    struct Create {};

    std::variant<Edit, Value, Create> value;

    static SchemeEditorMode edit(Themes::StoredScheme<Scheme> stored) { return {Edit{std::move(stored)}}; }
    static SchemeEditorMode forValue(std::string displayName, Scheme scheme) {
        return {Value{std::move(displayName), std::move(scheme)}};
    }
    static SchemeEditorMode create() { return {Create{}}; }

    /// The name a sheet starts with: the file's name, the caller's name, or none.
    std::string initialDisplayName() const {
        if (const auto* edit = std::get_if<Edit>(&value)) return edit->stored.displayName;
        if (const auto* held = std::get_if<Value>(&value)) return held->displayName;
        return {};
    }
    /// The scheme a sheet starts with: the file's, the caller's, or `makeNew()`.
    template <class MakeNew>
    Scheme initialScheme(MakeNew makeNew) const {
        if (const auto* edit = std::get_if<Edit>(&value)) return edit->stored.value;
        if (const auto* held = std::get_if<Value>(&value)) return held->scheme;
        return makeNew();
    }

    /// The identity of the sheet: the scheme file's path, "value" or "create".
    /// Two edits of one file share it, so a page keeps the sheet it shows.
    std::string id() const {
        if (const auto* edit = std::get_if<Edit>(&value)) return edit->stored.fileURL.string();
        return std::holds_alternative<Value>(value) ? "value" : "create";
    }
};

/// A name is savable unless it holds nothing but tabs and Unicode space
/// separators; line breaks count as content.
bool isSavableSchemeName(std::string_view displayName);

class SchemeEditorState : public QObject {
    Q_OBJECT

public:
    /// The caller's answer to a save: true when it stored the scheme.
    using Reply = std::function<void(bool stored)>;

    const std::string& displayName() const { return displayName_; }
    /// Every keystroke of the name field.
    void setDisplayName(std::string displayName);
    /// From the press of Save until the caller has answered.
    bool isSaving() const { return isSaving_; }
    /// Whether Save can be pressed.
    virtual bool canSave() const;

    /// Hands the name and the scheme, named as typed, to the caller.
    virtual void save() = 0;
    /// Closes the sheet; the caller hears nothing.
    void cancel();

Q_SIGNALS:
    void displayNameChanged();
    void schemeChanged();
    void isSavingChanged();
    /// The sheet is to close: Cancel, or a save the caller stored.
    void closeRequested();

protected:
    SchemeEditorState(std::string displayName, QObject* parent);

    /// When Save can be pressed: marks the editor saving and calls `start`
    /// with the reply that ends the run (and closes the sheet when stored).
    /// A reply reaching a destroyed editor does nothing.
    void runSave(const std::function<void(Reply)>& start);

private:
    void setSaving(bool saving);

    std::string displayName_;
    bool isSaving_ = false;
};

}  // namespace Tavolin
