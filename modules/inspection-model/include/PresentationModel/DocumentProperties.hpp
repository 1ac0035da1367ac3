#pragma once
// What a presentation says about itself in "docProps/core.xml" and
// "docProps/app.xml", and the property changes a repair plans and makes.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include <PresentationModel/CanonicalText.hpp>
#include <PresentationModel/Coding.hpp>
#include <PresentationModel/Enumeration.hpp>

namespace PresentationModel {

struct DocumentProperties {
    enum class Field {
        title,
        subject,
        creator,
        lastModifiedBy,
        keywords,
        comments,
        category,
        revision,
        company,
        manager,
    };

    /// The text the package holds for each field whose element was found.
    std::map<Field, CanonicalText> values;
    /// The package holds an entry whose lower-cased path begins with "docprops/thumbnail".
    bool hasThumbnail = false;
    /// Which of the two property parts exist, spelled as `partPath` gives them.
    std::set<CanonicalText> parts;

    /// The fields that name people or the organisation.
    static constexpr std::array<Field, 4> identifying{Field::creator, Field::lastModifiedBy, Field::company,
                                                      Field::manager};

    /// The package path of the part that stores the field.
    static std::string_view partPath(Field field);
    /// The local name of the field's element ("description" for comments).
    static std::string_view localName(Field field);
    /// The prefixed element name written when the element has to be added.
    static std::string_view qualifiedNameForInsertion(Field field);

    /// True when the field's part exists. The system never adds a property part.
    bool canWrite(Field field) const;

    friend bool operator==(const DocumentProperties&, const DocumentProperties&) = default;
};

constexpr std::array<std::pair<DocumentProperties::Field, std::string_view>, 10> enumerationCases(
    DocumentProperties::Field) {
    using Field = DocumentProperties::Field;
    return {{
        {Field::title, "title"},
        {Field::subject, "subject"},
        {Field::creator, "creator"},
        {Field::lastModifiedBy, "lastModifiedBy"},
        {Field::keywords, "keywords"},
        {Field::comments, "comments"},
        {Field::category, "category"},
        {Field::revision, "revision"},
        {Field::company, "company"},
        {Field::manager, "manager"},
    }};
}

struct DocumentPropertyChange {
    DocumentProperties::Field field{};
    /// The text the property is to hold; the empty text empties it.
    CanonicalText newValue;

    friend bool operator==(const DocumentPropertyChange&, const DocumentPropertyChange&) = default;
};

struct PropertyEffect {
    DocumentProperties::Field field{};
    std::optional<CanonicalText> before;
    CanonicalText after;

    friend bool operator==(const PropertyEffect&, const PropertyEffect&) = default;
};

constexpr auto recordFields(std::type_identity<DocumentProperties>) {
    return std::tuple{Field{"values", &DocumentProperties::values},
                      Field{"hasThumbnail", &DocumentProperties::hasThumbnail},
                      Field{"parts", &DocumentProperties::parts}};
}

constexpr auto recordFields(std::type_identity<DocumentPropertyChange>) {
    return std::tuple{Field{"field", &DocumentPropertyChange::field},
                      Field{"newValue", &DocumentPropertyChange::newValue}};
}

constexpr auto recordFields(std::type_identity<PropertyEffect>) {
    return std::tuple{Field{"field", &PropertyEffect::field}, Field{"before", &PropertyEffect::before},
                      Field{"after", &PropertyEffect::after}};
}

}  // namespace PresentationModel
