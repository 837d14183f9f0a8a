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

struct ElisionCase
{
    char const* name;
    Qt::TextFormat format;
    Qt::Alignment alignment;
    char const* text;
    bool cut;
};

// A long plain text is cut at its end whatever its alignment, so a right-aligned
// row keeps the name's start; it is drawn as told and tipped whole. A rich text
// is left to the label as it is.
TEST(LabelTest, ALongPlainTextIsCutAtItsEndInEitherAlignmentAndRichTextIsNot)
{
    ElisionCase const cases[] = {
        {"left", Qt::PlainText, Qt::AlignLeft | Qt::AlignVCenter, "Mobile Roaming Partner Network", true},
        {"right", Qt::PlainText, Qt::AlignRight | Qt::AlignBottom, "Mobile Roaming Partner Network", true},
        {"rich", Qt::RichText, Qt::AlignRight | Qt::AlignBottom, "<b>Mobile Roaming Partner Network</b>", false},
    };
    for (ElisionCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Label label(nullptr);
        label.setTextFormat(c.format);
        label.setAlignment(c.alignment);
        label.setEliding(true);
        label.setText(c.text);
        int const whole = label.sizeHint().width();
        label.resize(whole / 2, label.sizeHint().height());
        QImage const drawn = label.grab().toImage();

        if (!c.cut)
        {
            EXPECT_EQ(label.shownText(), label.text());
            EXPECT_EQ(label.toolTip(), QString());
            EXPECT_EQ(label.minimumSizeHint(), QLabel(c.text).minimumSizeHint());
            continue;
        }
        QString const shown = label.shownText();
        EXPECT_TRUE(shown.startsWith("Mobile Ro")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
        EXPECT_EQ(label.toolTip(), QString(c.text));
        // What is drawn is the cut text where a label of that text draws it.
        QLabel reference(shown);
        reference.setAlignment(c.alignment);
        reference.resize(label.size());
        EXPECT_EQ(drawn, reference.grab().toImage());
    }
}

} // namespace
