#include <gtest/gtest.h>

#include <PresentationModel/DocumentProperties.hpp>

namespace PresentationModel {
namespace {

using PropertyField = DocumentProperties::Field;

TEST(DocumentProperties, FieldTable) {
    const struct {
        PropertyField field;
        const char* rawText;
        const char* partPath;
        const char* localName;
        const char* qualifiedName;
    } table[] = {
        {PropertyField::title, "title", "docProps/core.xml", "title", "dc:title"},
        {PropertyField::subject, "subject", "docProps/core.xml", "subject", "dc:subject"},
        {PropertyField::creator, "creator", "docProps/core.xml", "creator", "dc:creator"},
        {PropertyField::lastModifiedBy, "lastModifiedBy", "docProps/core.xml", "lastModifiedBy", "cp:lastModifiedBy"},
        {PropertyField::keywords, "keywords", "docProps/core.xml", "keywords", "cp:keywords"},
        {PropertyField::comments, "comments", "docProps/core.xml", "description", "dc:description"},
        {PropertyField::category, "category", "docProps/core.xml", "category", "cp:category"},
        {PropertyField::revision, "revision", "docProps/core.xml", "revision", "cp:revision"},
        {PropertyField::company, "company", "docProps/app.xml", "Company", "Company"},
        {PropertyField::manager, "manager", "docProps/app.xml", "Manager", "Manager"},
    };
    ASSERT_EQ(allCases<PropertyField>().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.rawText);
        EXPECT_EQ(allCases<PropertyField>()[i], row.field);
        EXPECT_EQ(toString(row.field), row.rawText);
        EXPECT_EQ(DocumentProperties::partPath(row.field), row.partPath);
        EXPECT_EQ(DocumentProperties::localName(row.field), row.localName);
        EXPECT_EQ(DocumentProperties::qualifiedNameForInsertion(row.field), row.qualifiedName);
    }
    EXPECT_EQ(DocumentProperties::identifying, (std::array{PropertyField::creator, PropertyField::lastModifiedBy,
                                                           PropertyField::company, PropertyField::manager}));
}

TEST(DocumentProperties, CanWriteLooksOnlyAtTheParts) {
    const DocumentProperties coreOnly{{{PropertyField::company, "Acme"}}, false, {"docProps/core.xml"}};
    const DocumentProperties noParts{{{PropertyField::title, "Plan"}}, true, {}};
    for (const PropertyField field : allCases<PropertyField>()) {
        SCOPED_TRACE(toString(field));
        const bool isCore = DocumentProperties::partPath(field) == "docProps/core.xml";
        // A value without a part is not writable; a part without a value is.
        EXPECT_EQ(coreOnly.canWrite(field), isCore);
        EXPECT_FALSE(noParts.canWrite(field));
    }
    const DocumentProperties both{{}, false, {"docProps/app.xml", "docProps/core.xml"}};
    EXPECT_TRUE(both.canWrite(PropertyField::manager));
    EXPECT_TRUE(both.canWrite(PropertyField::revision));
}

TEST(DocumentProperties, EqualityKeepsAbsentApartFromEmpty) {
    EXPECT_NE((PropertyEffect{PropertyField::title, std::nullopt, "New"}),
              (PropertyEffect{PropertyField::title, "", "New"}));
    EXPECT_EQ((PropertyEffect{PropertyField::title, "Old", "New"}),
              (PropertyEffect{PropertyField::title, "Old", "New"}));
    const DocumentProperties withEmptyTitle{{{PropertyField::title, ""}}, false, {"docProps/core.xml"}};
    const DocumentProperties withoutTitle{{}, false, {"docProps/core.xml"}};
    EXPECT_NE(withEmptyTitle, withoutTitle);
    EXPECT_NE((DocumentPropertyChange{PropertyField::creator, ""}),
              (DocumentPropertyChange{PropertyField::manager, ""}));
}

}  // namespace
}  // namespace PresentationModel
