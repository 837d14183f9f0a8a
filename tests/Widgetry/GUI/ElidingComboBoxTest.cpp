#include "Widgetry/GUI/ElidingComboBox.h"

#include <gtest/gtest.h>

using Zorv::GUI::ElidingComboBox;

namespace {

// The closed list cuts a current text too long for it at its end and tips it
// whole; a text that fits is drawn as it is, and a tooltip of the list's own stays.
TEST(ElidingComboBoxTest, ALongCurrentTextIsCutAtItsEndAndTippedWhileItDoesNotFit)
{
    QString const name = "Home Internet Unlimited Plus";
    ElidingComboBox list(nullptr);
    list.addItem("Home");
    list.addItem(name);
    list.resize(list.fontMetrics().horizontalAdvance(name) / 2, 37);
    list.setCurrentIndex(1);
    list.grab();
    EXPECT_TRUE(list.shownText().startsWith("Home Int")) << list.shownText().toStdString();
    EXPECT_TRUE(list.shownText().endsWith(QChar(0x2026))) << list.shownText().toStdString();
    EXPECT_EQ(list.toolTip(), name);
    EXPECT_EQ(list.itemText(1), name);

    list.setCurrentIndex(0);
    list.grab();
    EXPECT_EQ(list.shownText(), "Home");
    EXPECT_EQ(list.toolTip(), QString());

    list.setToolTip("own");
    list.grab();
    EXPECT_EQ(list.toolTip(), "own");
}

} // namespace
