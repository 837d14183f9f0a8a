// The designer forms of the Options, Settings and Statistics tabs.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedOptionsTab.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedSettingsTab.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QGridLayout>
#include <QScopedPointer>
#include <set>
#include <gtest/gtest.h>
#include <qwt_plot.h>

namespace {

using namespace Zorv::GUI::DetailedMainWindow::Tabs;

// Dresses a frame with a form, optionally named beforehand.
template <typename Form>
QFrame* Dress(QString const& name)
{
    // The frame has no parent, so the caller owns it; the test below hands each one to a
    // QScopedPointer. The name is set before setupUi because the form gives its own name only to a
    // widget that has none yet.
    auto* frame = new QFrame();
    frame->setObjectName(name);
    // There is one form object for each Form type, and every call overwrites its widget pointers.
    // After a second call they point into the newer frame, so an earlier frame's widgets have to
    // be looked up with findChildren.
    static Form form;
    form.setupUi(frame);
    return frame;
}

// One designer form with the name and size it should give. The function pointer hides the form's
// type, so that three unrelated types run through one loop; className serves as the expected
// object name and as the window title.
struct FormRow
{
    char const* className;
    QFrame* (*dress)(QString const&);
    QSize size;
};

FormRow const FormRows[] = {
    {"VltDetailedOptionsTabClass", &Dress<Ui_VltDetailedOptionsTabClass>, QSize(1000, 481)},
    {"VltDetailedSettingsTabClass", &Dress<Ui_VltDetailedSettingsTabClass>, QSize(1000, 570)},
    {"VltDetailedStatisticsTabClass", &Dress<Ui_VltDetailedStatisticsTabClass>, QSize(1000, 481)},
};

TEST(TabFormsTest, NamesSizesAndEmptyControls)
{
    for (FormRow const& row : FormRows)
    {
        SCOPED_TRACE(row.className);
        QScopedPointer<QFrame> unnamed(row.dress(QString()));
        EXPECT_EQ(unnamed->objectName(), row.className);
        EXPECT_EQ(unnamed->windowTitle(), row.className);
        EXPECT_EQ(unnamed->size(), row.size);
        // The second frame shows that a name given beforehand survives setupUi.
        QScopedPointer<QFrame> named(row.dress("Mine"));
        EXPECT_EQ(named->objectName(), "Mine");
        for (QComboBox* combo : unnamed->findChildren<QComboBox*>())
        {
            EXPECT_EQ(combo->count(), 0) << combo->objectName().toStdString();
            // Equal minimum and maximum sizes mean that a layout can't stretch or shrink the box.
            EXPECT_EQ(combo->minimumSize(), combo->maximumSize()) << combo->objectName().toStdString();
        }
        for (QCheckBox* box : unnamed->findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        for (Zorv::GUI::Button* button : unnamed->findChildren<Zorv::GUI::Button*>())
            EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
    }
}

TEST(TabFormsTest, TheOptionsHeaderStaysAboveTheSubTabArea)
{
    VltDetailedOptionsTab tab;
    tab.show();
    EXPECT_EQ(tab.ui.OptionsTabsPlaceholder->geometry(), QRect(0, 0, 1000, 481));
    // childAt returns the topmost visible child at the point. OptionsTabsPlaceholder covers the
    // whole tab, so it would be the hit if the header were stacked below it.
    QWidget* const hit = tab.childAt(40, 40);
    ASSERT_NE(hit, nullptr);
    // The hit may also be a widget inside the button, which counts as the button.
    EXPECT_TRUE(hit == tab.ui.NetworkTabButton || tab.ui.NetworkTabButton->isAncestorOf(hit))
        << hit->objectName().toStdString();
    EXPECT_EQ(tab.ui.StatisticsTabButton->parentWidget(), tab.ui.TabHeaderPlaceholder);
    EXPECT_EQ(tab.ui.StatisticsTabButton->geometry(), QRect(84, 0, 220, 37));
}

TEST(TabFormsTest, TheSettingsRowsStackAtTheTopWithTheirGaps)
{
    VltDetailedSettingsTab tab;
    tab.show();
    // All six rows take more than the placeholder's height; with two hidden the gaps hold.
    tab.ui.ConnectionModePlaceholder->hide();
    tab.ui.NetworkSelectionModePlaceholder->hide();
    // Hiding a widget only schedules a new layout for the event loop, which doesn't run here;
    // without this call the rows would still have their old positions.
    tab.ui.LeftPlaceholder->layout()->activate();
    QList<QWidget*> const rows = {tab.ui.LanguagePlaceholder, tab.ui.ProfilePlaceholder, tab.ui.AutoConnectPlaceholder,
                                  tab.ui.PreferWifiPlaceholder};
    EXPECT_EQ(rows.first()->y(), 0);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->y(), rows[i - 1]->geometry().bottom() + 1 + 32) << rows[i]->objectName().toStdString();
    EXPECT_EQ(rows.last()->height(), 37);
    // More than 50 pixels stay free under the last row, so the rows are packed at the top and not
    // spread over the height.
    EXPECT_LT(rows.last()->geometry().bottom(), tab.ui.LeftPlaceholder->height() - 50);
    EXPECT_TRUE(tab.ui.DescriptionLabel->text() == "Description");
    EXPECT_EQ(tab.ui.ProfileComboBox->size(), QSize(240, 37));
}

TEST(TabFormsTest, TheStatisticsGridShowsFourRowsAndTheLegendHasNoText)
{
    VltDetailedStatisticsTab tab;
    tab.show();
    EXPECT_NE(tab.findChild<QwtPlot*>("Plot"), nullptr);
    QList<int> rowTops;
    for (Zorv::GUI::Label* label : {tab.ui.PerSessionReceivedValueLabel, tab.ui.PerDayReceivedValueLabel,
                                    tab.ui.PerMonthReceivedValueLabel, tab.ui.PerYearReceivedValueLabel})
    {
        EXPECT_TRUE(label->isVisible());
        rowTops << label->y();
    }
    // The set drops equal positions, so four entries prove that no two labels share a row.
    EXPECT_EQ(std::set<int>(rowTops.begin(), rowTops.end()).size(), 4u);
    // rowCount() counts all rows of the grid, not just the four that hold these values.
    EXPECT_EQ(tab.ui.gridLayout->rowCount(), 6);
    EXPECT_TRUE(tab.ui.PlotReceivedCurveBarLabel->text().isEmpty());
    EXPECT_TRUE(tab.ui.PlotSentCurveBarLabel->text().isEmpty());
    EXPECT_EQ(tab.ui.PerSessionSentValueLabel->y(), tab.ui.PerSessionReceivedValueLabel->y());
}

} // namespace
