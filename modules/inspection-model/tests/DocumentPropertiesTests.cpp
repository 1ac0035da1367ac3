#include <gtest/gtest.h>

#include <PresentationModel/DocumentProperties.hpp>

namespace PresentationModel {
namespace {

using Field = DocumentProperties::Field;

TEST(DocumentProperties, FieldTable) {
    const struct {
        Field field;
        const char* rawText;
        const char* partPath;
        const char* localName;
        const char* qualifiedName;
    } table[] = {
        {Field::title, "title", "docProps/core.xml", "title", "dc:title"},
        {Field::subject, "subject", "docProps/core.xml", "subject", "dc:subject"},
        {Field::creator, "creator", "docProps/core.xml", "creator", "dc:creator"},
        {Field::lastModifiedBy, "lastModifiedBy", "docProps/core.xml", "lastModifiedBy", "cp:lastModifiedBy"},
        {Field::keywords, "keywords", "docProps/core.xml", "keywords", "cp:keywords"},
        {Field::comments, "comments", "docProps/core.xml", "description", "dc:description"},
        {Field::category, "category", "docProps/core.xml", "category", "cp:category"},
        {Field::revision, "revision", "docProps/core.xml", "revision", "cp:revision"},
        {Field::company, "company", "docProps/app.xml", "Company", "Company"},
        {Field::manager, "manager", "docProps/app.xml", "Manager", "Manager"},
    };
    ASSERT_EQ(allCases<Field>().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.rawText);
        EXPECT_EQ(allCases<Field>()[i], row.field);
        EXPECT_EQ(toString(row.field), row.rawText);
        EXPECT_EQ(DocumentProperties::partPath(row.field), row.partPath);
        EXPECT_EQ(DocumentProperties::localName(row.field), row.localName);
        EXPECT_EQ(DocumentProperties::qualifiedNameForInsertion(row.field), row.qualifiedName);
    }
    EXPECT_EQ(DocumentProperties::identifying,
              (std::array{Field::creator, Field::lastModifiedBy, Field::company, Field::manager}));
}

TEST(DocumentProperties, CanWriteLooksOnlyAtTheParts) {
    const DocumentProperties coreOnly{{{Field::company, "Acme"}}, false, {"docProps/core.xml"}};
    const DocumentProperties noParts{{{Field::title, "Plan"}}, true, {}};
    for (const Field field : allCases<Field>()) {
        SCOPED_TRACE(toString(field));
        const bool isCore = DocumentProperties::partPath(field) == "docProps/core.xml";
        // A value without a part is not writable; a part without a value is.
        EXPECT_EQ(coreOnly.canWrite(field), isCore);
        EXPECT_FALSE(noParts.canWrite(field));
    }
    const DocumentProperties both{{}, false, {"docProps/app.xml", "docProps/core.xml"}};
    EXPECT_TRUE(both.canWrite(Field::manager));
    EXPECT_TRUE(both.canWrite(Field::revision));
}

TEST(DocumentProperties, EqualityKeepsAbsentApartFromEmpty) {
    EXPECT_NE((PropertyEffect{Field::title, std::nullopt, "New"}), (PropertyEffect{Field::title, "", "New"}));
    EXPECT_EQ((PropertyEffect{Field::title, "Old", "New"}), (PropertyEffect{Field::title, "Old", "New"}));
    const DocumentProperties withEmptyTitle{{{Field::title, ""}}, false, {"docProps/core.xml"}};
    const DocumentProperties withoutTitle{{}, false, {"docProps/core.xml"}};
    EXPECT_NE(withEmptyTitle, withoutTitle);
    EXPECT_NE((DocumentPropertyChange{Field::creator, ""}), (DocumentPropertyChange{Field::manager, ""}));
}

}  // namespace
}  // namespace PresentationModel
