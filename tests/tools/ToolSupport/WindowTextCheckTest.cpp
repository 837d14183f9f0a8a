// The text check on small windows of plain widgets, one fault each.
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using Zorv::Tools::CheckWindowTexts;

namespace {

// One row of the test table: the same test body runs for each row, so a new case needs only a fill
// and the text of the fault it should raise.
struct TextCheckCase
{
    // Also the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    char const* name;
    // Puts widgets into the white 300x200 window.
    std::function<void(QWidget&)> fill;
    // A part of the one fault expected; none expected when empty.
    QString fault;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages;
// without it a failing parameter is shown as raw bytes.
void PrintTo(TextCheckCase const& value, std::ostream* out)
{
    *out << value.name;
}

// The object name "Probe" is what the expected messages begin with. The window is the label's
// parent and deletes it, so the returned pointer is only for further settings such as word wrap or
// a tooltip.
QLabel* AddLabel(QWidget& window, QString const& text, QRect const& geometry, QString const& style = QString())
{
    auto* label = new QLabel(text, &window);
    label->setObjectName("Probe");
    label->setGeometry(geometry);
    // The caller's style is appended to the same block, and of two declarations of one property
    // the later wins: "color: #aaaaaa;" replaces #222222 while the font stays. The base must
    // therefore end with a semicolon.
    label->setStyleSheet("font-family: 'DejaVu Sans'; font-size: 13px; color: #222222;" + style);
    return label;
}

QComboBox* AddCombo(QWidget& window, QString const& text, int width)
{
    auto* combo = new QComboBox(&window);
    combo->setObjectName("Probe");
    combo->setGeometry(10, 10, width, 30);
    combo->setStyleSheet("font-family: 'DejaVu Sans'; font-size: 13px; color: #222222;");
    // The first item put into an empty combo box becomes its current one, so currentText() returns
    // this text without a call to setCurrentIndex().
    combo->addItem(text);
    return combo;
}

TextCheckCase const TextCheckCases[] = {
    {"AFittingDarkLabelPasses", [](QWidget& w) { AddLabel(w, "Settings", {10, 10, 200, 30}); }, ""},
    {"AClippedLabelNamesItsOverflow", [](QWidget& w) { AddLabel(w, "Network selection", {10, 10, 60, 30}); },
     "Probe: text \"Network selection\" needs"},
    {"ALabelTooLowForItsLine", [](QWidget& w) { AddLabel(w, "Settings", {10, 10, 200, 8}); }, "over by"},
    {"AWrappingLabelFitsInTwoLines",
     [](QWidget& w) { AddLabel(w, "Statistics for the period", {10, 10, 100, 40})->setWordWrap(true); }, ""},
    {"AWrappingLabelWithTooFewLines",
     [](QWidget& w) { AddLabel(w, "Statistics for the period of a year", {10, 10, 100, 20})->setWordWrap(true); },
     "over by"},
    {"RichTextIsMeasuredAsLaidOut",
     [](QWidget& w) { AddLabel(w, "<b>Connected</b> to <i>Velanta network</i>", {10, 10, 80, 30}); }, "over by"},
    {"LightGreyOnWhiteIsTooFaint", [](QWidget& w) { AddLabel(w, "Settings", {10, 10, 200, 30}, "color: #aaaaaa;"); },
     "contrast"},
    {"ARichTextColourIsChecked",
     [](QWidget& w) { AddLabel(w, "<span style='color:#cccccc'>Balance</span>", {10, 10, 200, 30}); }, "#cccccc"},
    {"LargeBoldTextNeedsOnlyThree",
     [](QWidget& w) {
         // This grey on white has a contrast of about 3.45:1, between the limits of 3 and 4.5.
         // Here size and weight let it pass; the next case draws the same grey at 13 px and must
         // fail.
         AddLabel(w, "Connected", {10, 10, 280, 40}, "color: #8a8a8a; font-size: 19px; font-weight: bold;");
     },
     ""},
    {"SmallTextOfThatGreyFails", [](QWidget& w) { AddLabel(w, "Connected", {10, 10, 280, 40}, "color: #8a8a8a;"); },
     "needs 4.5:1"},
    {"ADisabledTextMayBeLighterButSeen",
     [](QWidget& w) { AddLabel(w, "Enter", {10, 10, 200, 30}, "color: #8a8a8a;")->setEnabled(false); }, ""},
    {"ADisabledTextTooFaintToSee",
     [](QWidget& w) { AddLabel(w, "Enter", {10, 10, 200, 30}, "color: #dddddd;")->setEnabled(false); }, "needs 3.0:1"},
    {"AButtonTextOverItsPadding",
     [](QWidget& w) {
         auto* button = new QPushButton("Disconnect", &w);
         button->setObjectName("Probe");
         // Padding and border leave 100 - 2 * 30 - 2 * 1 = 38 px for the text, too little for
         // "Disconnect", although the bare button would be wide enough for more.
         button->setStyleSheet("font-size: 13px; color: #222222; padding: 0 30px; border: 1px solid #222222;");
         button->setGeometry(10, 10, 100, 30);
     },
     "Probe: text \"Disconnect\""},
    {"ACheckBoxTextBesideItsBox",
     [](QWidget& w) {
         auto* box = new QCheckBox("Connect automatically", &w);
         box->setObjectName("Probe");
         box->setStyleSheet("font-size: 13px; color: #222222;");
         // The indicator and the gap after it take their share of the 120 px, so the text has less
         // room than the widget's width suggests.
         box->setGeometry(10, 10, 120, 30);
     },
     "over by"},
    {"AChildOutOfItsParent",
     [](QWidget& w) {
         auto* panel = new QWidget(&w);
         panel->setObjectName("Panel");
         // The child spans x from 50 to 120 in a panel 100 px wide, hence the 20 px expected. Its
         // height stays inside (20 + 10 of 100), so there is one fault only.
         panel->setGeometry(0, 0, 100, 100);
         (new QWidget(panel))->setGeometry(50, 20, 70, 10);
     },
     "sticks out of Panel by 20 px"},
    {"AShadowUnderItsTextIsNoText",
     [](QWidget& w) {
         // Siblings are painted in the order of their creation, so the white label lies under the
         // dark one. Being one pixel lower and two taller, it has its centred text two pixels
         // further down.
         AddLabel(w, "Velanta Internet", {10, 11, 200, 32}, "color: #ffffff;");
         AddLabel(w, "Velanta Internet", {10, 10, 200, 30});
     },
     ""},
    {"AShadowAboveItsTextIsRead",
     [](QWidget& w) {
         // The same two labels in the reverse order: the white one is now painted last and has to
         // be judged as text.
         AddLabel(w, "Velanta Internet", {10, 10, 200, 30});
         AddLabel(w, "Velanta Internet", {10, 11, 200, 32}, "color: #ffffff;");
     },
     "#ffffff"},
    // An eliding label tells the text it draws; the whole one must be its tooltip.
    {"ACutTextWholeInItsTooltipPasses",
     [](QWidget& w) {
         QLabel* label = AddLabel(w, "Velanta 3G Modem (emulated)", {10, 10, 90, 30});
         // A plain QLabel does not elide, so the case sets by hand the property through which an
         // eliding label tells what it draws.
         label->setProperty("shownText", QString::fromUtf8("Velanta…"));
         label->setToolTip(label->text());
     },
     ""},
    // Only a label that elides is let off: one that cuts its text by clipping it
    // (a figure, which never elides) fails whatever its tooltip holds.
    {"AClippedTextWholeInItsTooltipFails",
     [](QWidget& w) { AddLabel(w, "9999.99 MB/9999.99 MB", {10, 10, 90, 30})->setToolTip("9999.99 MB/9999.99 MB"); },
     "Probe: text \"9999.99 MB/9999.99 MB\" needs"},
    {"ACutTextWithoutItsTooltip",
     [](QWidget& w) {
         AddLabel(w, "Velanta 3G Modem (emulated)", {10, 10, 90, 30})
             ->setProperty("shownText", QString::fromUtf8("Velanta…"));
     },
     "Probe: text \"Velanta 3G Modem (emulated)\" is cut without its whole text in the tooltip"},
    // A closed list's current text is checked as a label's is.
    {"AListTooNarrowForItsText", [](QWidget& w) { AddCombo(w, "Home Internet Unlimited Plus", 120); },
     "Probe: text \"Home Internet Unlimited Plus\" needs"},
    {"AListCutTextWholeInItsTooltipPasses",
     [](QWidget& w) {
         QComboBox* combo = AddCombo(w, "Home Internet Unlimited Plus", 120);
         combo->setProperty("shownText", QString::fromUtf8("Home…"));
         combo->setToolTip(combo->currentText());
     },
     ""},
    {"AHiddenChildIsNotChecked",
     [](QWidget& w) { AddLabel(w, "Network selection", {10, 10, 60, 30})->hide(); }, ""},
};

class WindowTextCheckTest : public testing::TestWithParam<TextCheckCase>
{
};

// The window is not shown: grab() renders it and its children off screen. The white background
// gives the contrast figures a known base.
TEST_P(WindowTextCheckTest, FindsTheFaultOfTheWindow)
{
    QWidget window;
    window.resize(300, 200);
    window.setStyleSheet("background: white;");
    GetParam().fill(window);
    // Applies the window's style sheet before the check reads the widget beside its picture.
    window.ensurePolished();
    QStringList const faults = CheckWindowTexts(&window, window.grab().toImage());
    if (GetParam().fault.isEmpty())
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    else
    {
        // An assertion rather than an expectation, since faults[0] below must not be read from an
        // empty list. It also fails a case that raises a second, unexpected fault.
        ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
        // Only a part of the message is compared, so the cases need not name pixel counts that
        // depend on the font's metrics.
        EXPECT_TRUE(faults[0].contains(GetParam().fault)) << faults[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTextCheckTest, testing::ValuesIn(TextCheckCases),
                         [](testing::TestParamInfo<TextCheckCase> const& info) { return info.param.name; });

} // namespace
