#pragma once

#include "tests/support/QtPrinters.h"

#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace Zorv {
namespace Testing {

// One widget of a designer layout.
struct FormWidgetRow
{
    char const* name;
    char const* className;
    char const* parent;
    QRect geometry;
};

// Compares the layout's member widgets, in member order, with the rows. The
// close button's empty text sizes it to its content until its icon comes:
// only its place counts.
inline void ExpectFormWidgets(std::vector<QWidget*> const& fields, std::vector<FormWidgetRow> const& rows,
                              QWidget const* closeButton)
{
    ASSERT_EQ(fields.size(), rows.size());
    for (size_t index = 0; index < rows.size(); ++index)
    {
        FormWidgetRow const& row = rows[index];
        QWidget* const widget = fields[index];
        SCOPED_TRACE(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), row.name);
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->parentWidget()->objectName(), row.parent);
        if (widget == closeButton)
        {
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
        }
        else
        {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
    }
}

// The form itself: its designer name, fixed size and designer title.
inline void ExpectFixedForm(QWidget const& form, char const* name, QSize const& size, char const* title)
{
    EXPECT_EQ(form.objectName(), name);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(form.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(form.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(form.windowTitle(), title);
}

// The names of the parent's named child widgets, bottom first.
inline QStringList StackingOf(QWidget const* parent)
{
    QStringList names;
    for (QObject* child : parent->children())
    {
        if (child->isWidgetType() && !child->objectName().isEmpty())
            names << child->objectName();
    }
    return names;
}

} // namespace Testing
} // namespace Zorv
