#pragma once
// The column of the fonts and languages pages: the page's "change all" button
// on the left above its list, with the pages' margins and spacing.
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string_view>

#include <TavolinWidgets/SymbolIcon.hpp>
#include <TavolinWidgets/form/Layouts.hpp>

namespace TavolinWidgets {

/// Lays `content` out as a column that starts with the button; returns the column for the list below.
template <class OnClick>
QVBoxLayout* inventoryColumn(QWidget* content, std::string_view symbol, const QString& title, const char* objectName,
                             OnClick onClick) {
    auto* column = Layouts::column(content, 14, Margins::pageSides(12, 24));
    auto* change = new QPushButton(symbolIcon(symbol), title, content);
    change->setObjectName(objectName);
    QObject::connect(change, &QPushButton::clicked, content, onClick);
    column->addWidget(change, 0, Qt::AlignLeft);
    return column;
}

}  // namespace TavolinWidgets
