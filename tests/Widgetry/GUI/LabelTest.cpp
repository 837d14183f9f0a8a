#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

using Zorv::GUI::Label;

namespace {

// In a row too narrow for both, the eliding value gives way to its caption,
// draws its text cut with "…" and carries it whole as its tooltip until it fits again.
TEST(LabelTest, AnElidingLabelCutsItsTextAndTipsItWhole)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new Label(&row);
    caption->setText("Device model name:");
    auto* value = new Label(&row);
    value->setTextFormat(Qt::PlainText);
    value->setText("Velanta 3G Modem (emulated)");
    value->setEliding(true);
    layout->addWidget(caption);
    layout->addWidget(value);
    int const needed = caption->sizeHint().width() + value->sizeHint().width();
    row.resize(needed - 40, 30);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    row.grab();

    EXPECT_EQ(caption->width(), caption->sizeHint().width());
    EXPECT_TRUE(value->shownText().endsWith(QChar(0x2026))) << value->shownText().toStdString();
    EXPECT_LE(value->fontMetrics().horizontalAdvance(value->shownText()), value->contentsRect().width());
    EXPECT_EQ(value->toolTip(), "Velanta 3G Modem (emulated)");

    row.resize(needed + 10, 30);
    QCoreApplication::processEvents();
    row.grab();
    EXPECT_EQ(value->shownText(), "Velanta 3G Modem (emulated)");
    EXPECT_EQ(value->toolTip(), QString());

    // A label that does not elide shows its text as it is, and its own tooltip stays.
    caption->setToolTip("own");
    caption->resize(20, 30);
    caption->grab();
    EXPECT_EQ(caption->shownText(), "Device model name:");
    EXPECT_EQ(caption->toolTip(), "own");
}

} // namespace
