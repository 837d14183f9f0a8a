// The Statistics sub-tab: totals of the shown group, the title, the period
// labels, and the speed plot's samples.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"
#include "Basis/System/DateTime.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/RunUntil.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>

#include <ctime>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

namespace {

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedStatisticsTab;

// Checks the Statistics sub-tab by writing application and window properties and reading back
// label texts, curve samples, scales and drawn pixels. The first call of Tab opens the sub-tab and
// takes a sample, so properties meant for that sample must be set before it. Later samples come
// from calling UpdatePlotTimerRoutine by hand or, in one test, from the timer. SetTotals and
// Totals form a pair: the first gives each counter its own value, the second collects the shown
// figures by period.
class StatisticsTabUnitTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    explicit StatisticsTabUnitTest(Zorv::Localization::LANGUAGE language = Zorv::Localization::LANGUAGE_English)
        : DetailedTabsFixture(language)
    {
        // The C library rereads TZ only through tzset, so both calls are needed to fix the zone
        // for the dates in these tests.
        qputenv("TZ", "Europe/Moscow");
        tzset();
    }
    ~StatisticsTabUnitTest() override
    {
        // The zone belongs to the whole process, so it is dropped again for the tests that follow.
        qunsetenv("TZ");
        tzset();
    }

    VltDetailedStatisticsTab* Tab() { return Statistics()->GetWidget<VltDetailedStatisticsTab>(); }

    static void SetGroup(QString const& group) { WindowProperties()->SetProperty<QString>("CurrentViewGroup", group); }

    // Numbers the sixteen counters 1 to 16 KB in loop order, so a figure taken from the wrong
    // counter shows up. Main received gets 1 to 4, main sent 5 to 8, Wi-Fi received 9 to 12 and
    // Wi-Fi sent 13 to 16, each run ordered session, day, month, year.
    static void SetTotals()
    {
        long long kilobytes = 1;
        for (QString const prefix : {"", "Wifi"})
            for (QString const direction : {"Received", "Sent"})
                for (QString const period : {"", "Today", "ThisMonth", "ThisYear"})
                    SetAppProperty<long long>(prefix + "TotalBytes" + direction + period, 1024 * kilobytes++);
    }

    // Gives "received/sent" texts, with index 0 for the session, 1 for the day, 2 for the month
    // and 3 for the year.
    QStringList Totals()
    {
        QStringList texts;
        for (QString const period : {"PerSession", "PerDay", "PerMonth", "PerYear"})
            texts << TextOf(Tab(), period + "ReceivedValueLabel") + "/" + TextOf(Tab(), period + "SentValueLabel");
        return texts;
    }

    // The y values of a curve: 0 upload, 1 download.
    QVector<double> Curve(int index)
    {
        QwtPlotItemList const curves = Tab()->ui.Plot->itemList(QwtPlotItem::Rtti_PlotCurve);
        QVector<double> values;
        // The cast holds because itemList was asked for curves alone.
        auto const* curve = static_cast<QwtPlotCurve const*>(curves.at(index));
        for (size_t i = 0; i < curve->data()->size(); ++i)
            values << curve->data()->sample(i).y();
        return values;
    }
};

struct SessionRow
{
    char const* group;
    int appState;
    int mainState;
    int wifiState;
    char const* session;
    char const* day;
};

TEST_F(StatisticsTabUnitTest, SessionTotalsNeedTheShownGroupsLinkConnected)
{
    SetTotals();
    // Session totals show only with application state 3 and the shown group's own link up, which
    // is 8 for main and 3 for Wi-Fi. In the second row main is at 4, so the session reads zero
    // although Wi-Fi is at 3. Day totals ignore the states, and an empty group shows the main day
    // totals with a zero session.
    SessionRow const rows[] = {
        {"MainViews", 3, 8, 0, "1 KB/5 KB", "2 KB/6 KB"},
        {"MainViews", 3, 4, 3, "0 KB/0 KB", "2 KB/6 KB"},
        {"WifiViews", 3, 8, 3, "9 KB/13 KB", "10 KB/14 KB"},
        {"WifiViews", 3, 8, 1, "0 KB/0 KB", "10 KB/14 KB"},
        {"MainViews", 1, 8, 3, "0 KB/0 KB", "2 KB/6 KB"},
        {"WifiViews", 1, 8, 3, "0 KB/0 KB", "10 KB/14 KB"},
        {"", 3, 8, 3, "0 KB/0 KB", "2 KB/6 KB"},
    };
    for (SessionRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.group << " " << row.appState << "/" << row.mainState << "/"
                                        << row.wifiState);
        SetAppProperty("AppState", row.appState);
        SetAppProperty("MainState", row.mainState);
        SetAppProperty("WifiState", row.wifiState);
        SetGroup(row.group);
        QStringList const totals = Totals();
        EXPECT_EQ(totals[0], row.session);
        EXPECT_EQ(totals[1], row.day);
    }
    // The last row left the states at 3/8/3, so only the group changes here.
    SetGroup("WifiViews");
    EXPECT_EQ(Totals().mid(2), QStringList({"11 KB/15 KB", "12 KB/16 KB"}));
    // 1572864 is 1.5 times 1024 times 1024; received and sent pick their units separately, so the
    // sent figure stays in KB.
    SetAppProperty<long long>("WifiTotalBytesReceivedThisYear", 1572864);
    EXPECT_EQ(Totals()[3], "1.50 MB/16 KB");
}

struct TitleRow
{
    char const* group;
    int appState;
    int technology;
    char const* title;
};

TEST_F(StatisticsTabUnitTest, TheTitleFollowsTechnologyAndGroup)
{
    // The technology counts only for the main group in application state 3. Wi-Fi keeps its own
    // title even with technology 8, the values 16 and 0 fall back to the plain title, and so does
    // application state 1 in both groups.
    TitleRow const rows[] = {
        {"MainViews", 3, 1, "WiMAX speed"}, {"MainViews", 3, 2, "4G+ speed"}, {"MainViews", 3, 4, "2G speed"},
        {"MainViews", 3, 8, "3G speed"},    {"MainViews", 3, 16, "Speed"},    {"MainViews", 3, 0, "Speed"},
        {"WifiViews", 3, 8, "Wi-Fi speed"}, {"MainViews", 1, 8, "Speed"},     {"WifiViews", 1, 8, "Speed"},
    };
    for (TitleRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.group << " " << row.appState << "/" << row.technology);
        SetGroup(row.group);
        SetAppProperty("AppState", row.appState);
        SetAppProperty("NetworkTechnology", row.technology);
        EXPECT_EQ(TextOf(Tab(), "TitleLabel"), row.title);
    }
}

TEST_F(StatisticsTabUnitTest, PeriodLabelsNameTheSampleDate)
{
    // Half past midnight lies close to the day's start, so a shift of a few hours back would name
    // 04.03.2014 instead.
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2014, 3, 5, 0, 30, 0));
    EXPECT_EQ(TextOf(Tab(), "PerDayLabel"), "Per day (05.03.2014):");
    EXPECT_EQ(TextOf(Tab(), "PerMonthLabel"), "Per March:");
    EXPECT_EQ(TextOf(Tab(), "PerYearLabel"), "Per year 2014:");
    EXPECT_EQ(TextOf(Tab(), "PerSessionLabel"), "Per session:");
    EXPECT_EQ(TextOf(Tab(), "PlotSentCurveTitleLabel"), "– Upload speed");
    EXPECT_EQ(Tab()->ui.Plot->axisTitle(QwtPlot::xBottom).text(), "Sec");
    // One minute before the new year, a small shift forward would change day, month and year
    // together.
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2015, 12, 31, 23, 59, 0));
    EXPECT_EQ(TextOf(Tab(), "PerDayLabel"), "Per day (31.12.2015):");
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    // The date is set again after the switch, so these labels are written in the new language.
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2014, 3, 5, 12, 0, 0));
    EXPECT_EQ(TextOf(Tab(), "PerMonthLabel"), "За март:");
    EXPECT_EQ(TextOf(Tab(), "PerDayLabel"), "За день (05.03.2014):");
    EXPECT_EQ(Tab()->ui.Plot->axisTitle(QwtPlot::xBottom).text(), "Сек");
}

// The unset time names no period: no day, month or year of 1970.
TEST_F(StatisticsTabUnitTest, AnUnsetSampleDateNamesNoPeriod)
{
    // A real date comes first, so that the unset one has texts to clear; labels that were never
    // filled would pass without proving anything.
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2014, 3, 5, 0, 30, 0));
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime());
    for (char const* label : {"PerDayLabel", "PerMonthLabel", "PerYearLabel"})
        EXPECT_EQ(TextOf(Tab(), label), "") << label;
    EXPECT_EQ(TextOf(Tab(), "PerSessionLabel"), "Per session:");
    // A valid date must bring the captions back after they were cleared.
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2014, 3, 5, 0, 30, 0));
    EXPECT_EQ(TextOf(Tab(), "PerDayLabel"), "Per day (05.03.2014):");
}

// Drawn: the columns of the picture within the band that hold a pixel darker
// than the grey level.
static QList<int> InkColumns(QImage const& picture, QRect const& band, int grey)
{
    // Filled from left to right with one entry per column, so first and last give the edges of the
    // ink. A band without ink gives an empty list.
    QList<int> columns;
    for (int x = band.left(); x <= band.right(); ++x)
    {
        for (int y = band.top(); y <= band.bottom(); ++y)
        {
            if (qGray(picture.pixel(x, y)) < grey)
            {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// Drawn: every period's dotted leader starts clear of its caption, the longest
// one with the date included, and ends clear of the first value.
TEST_F(StatisticsTabUnitTest, TheLeadersKeepClearOfCaptionsAndValues)
{
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 8);
    SetTotals();
    SetAppProperty("TrafficSampleDate", Zorv::System::DateTime(true, 2026, 12, 19, 12, 0, 0));
    ASSERT_EQ(TextOf(Tab(), "PerDayLabel"), "За день (19.12.2026):");
    Tab()->resize(1000, 481);
    // The widgets' positions are read after this grab, because rendering settles the layout that
    // the picture shows.
    QImage const picture = Tab()->grab().toImage();
    Ui_VltDetailedStatisticsTabClass& ui = Tab()->ui;
    struct Row
    {
        QLabel* caption;
        QFrame* spacer;
        QLabel* value;
    } const rows[] = {{ui.PerSessionLabel, ui.SpacerFrame_1, ui.PerSessionReceivedValueLabel},
                      {ui.PerDayLabel, ui.SpacerFrame_2, ui.PerDayReceivedValueLabel},
                      {ui.PerMonthLabel, ui.SpacerFrame_3, ui.PerMonthReceivedValueLabel},
                      {ui.PerYearLabel, ui.SpacerFrame_4, ui.PerYearReceivedValueLabel}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.caption->text().toStdString());
        // Maps through the parents in between, since a widget's own position is relative to its
        // direct parent only.
        auto inTab = [this](QWidget* widget) { return QRect(widget->mapTo(Tab(), QPoint(0, 0)), widget->size()); };
        QList<int> const caption = InkColumns(picture, inTab(row.caption), 150);
        QList<int> const dots = InkColumns(picture, inTab(row.spacer), 230);
        // Text is dark, the leader's dots light grey.
        QList<int> const value = InkColumns(picture, inTab(row.value), 150);
        // Reading first or last needs a non-empty list, so blank drawings end the test here.
        ASSERT_FALSE(caption.isEmpty() || dots.isEmpty() || value.isEmpty());
        // Subtracting one counts the blank columns in between: ink ending at 200 and dots starting
        // at 204 leave three.
        EXPECT_GE(dots.first() - caption.last() - 1, 3);
        EXPECT_GE(value.first() - dots.last() - 1, 3);
    }
}

TEST_F(StatisticsTabUnitTest, SamplesShiftInAndTheGroupPicksTheHistory)
{
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 8);
    SetAppProperty("WifiState", 3);
    SetGroup("MainViews");
    SetAppProperty("CurrentOutgoingSpeed", 1.5);
    SetAppProperty("CurrentIncomingSpeed", 2.5);
    SetAppProperty("WifiCurrentIncomingSpeed", 9.0);
    // Opening takes the first sample at once.
    VltDetailedStatisticsTab* tab = Tab();
    EXPECT_TRUE(Statistics()->IsSampling());
    // 121 points cover -120 to 0 with both ends included.
    ASSERT_EQ(Curve(0).size(), 121);
    EXPECT_EQ(Curve(0).last(), 1.5);
    EXPECT_EQ(Curve(1).last(), 2.5);
    auto const* upload = static_cast<QwtPlotCurve const*>(tab->ui.Plot->itemList(QwtPlotItem::Rtti_PlotCurve).at(0));
    EXPECT_EQ(upload->data()->sample(0).x(), -120);
    EXPECT_EQ(upload->data()->sample(120).x(), 0);

    SetAppProperty("CurrentIncomingSpeed", 3.5);
    Statistics()->UpdatePlotTimerRoutine();
    // The speed property stays at 3.5, but a main link that is not up is sampled as zero.
    SetAppProperty("MainState", 4);
    Statistics()->UpdatePlotTimerRoutine();
    EXPECT_EQ(Curve(1).mid(117), QVector<double>({0, 2.5, 3.5, 0}));
    SetGroup("WifiViews");
    // Three samples gave three entries behind the zero, so switching the group adds none. Wi-Fi
    // kept its speed while the main link was down.
    EXPECT_EQ(Curve(1).mid(117), QVector<double>({0, 9.0, 9.0, 9.0}));
    EXPECT_EQ(Curve(0).mid(118), QVector<double>({0, 0, 0}));
    // As many ticks as points push out the last zeros, and the length must not grow.
    for (int tick = 0; tick < 121; ++tick)
        Statistics()->UpdatePlotTimerRoutine();
    EXPECT_EQ(Curve(1), QVector<double>(121, 9.0));
}

TEST_F(StatisticsTabUnitTest, TheTimerSamplesOnItsOwn)
{
    // Set before the sub-tab opens, because opening starts the sampling.
    StatisticsUnit::SetSamplingInterval(1);
    SetAppProperty("AppState", 3);
    SetAppProperty("WifiState", 3);
    SetAppProperty("WifiCurrentOutgoingSpeed", 4.0);
    SetGroup("WifiViews");
    Tab();
    ASSERT_EQ(Curve(0).last(), 4.0);
    SetAppProperty("WifiCurrentOutgoingSpeed", 6.0);
    // Nothing here calls the sampling routine, so 6.0 can arrive only through the timer.
    EXPECT_TRUE(Zorv::Testing::RunUntil([this] { return Curve(0).last() == 6.0; }));
}

TEST_F(StatisticsTabUnitTest, ZeroSpeedsKeepTheSpeedAxisAtZero)
{
    Tab()->show();
    Statistics()->UpdatePlotTimerRoutine();
    QwtScaleDiv const left = Tab()->ui.Plot->axisScaleDiv(QwtPlot::yLeft);
    // Qwt widens a range of zero width around its value, so plain autoscaling of a flat zero curve
    // would reach below zero.
    EXPECT_EQ(left.lowerBound(), 0.0);
    EXPECT_GE(left.upperBound(), 0.0);
    QwtScaleDiv const bottom = Tab()->ui.Plot->axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(bottom.lowerBound(), -120.0);
    EXPECT_EQ(bottom.upperBound(), 0.0);
}

// Samples taken while another sub-tab is in front widen the speed labels to
// four digits; shown again, the speed axis holds them whole.
TEST_F(StatisticsTabUnitTest, FourDigitSpeedsTakenWhileHiddenFitTheSpeedAxis)
{
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 8);
    // Shown once with small speeds, so the axis already has a width for short labels before the
    // large sample arrives.
    Tab()->show();
    QCoreApplication::processEvents();
    Tab()->hide();
    SetAppProperty("CurrentIncomingSpeed", 999.99);
    Statistics()->UpdatePlotTimerRoutine();
    Tab()->show();
    // Pending layout work must run before the axis is measured.
    QCoreApplication::processEvents();
    QwtPlot const* plot = Tab()->ui.Plot;
    EXPECT_EQ(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1000.0);
    QwtScaleWidget const* axis = plot->axisWidget(QwtPlot::yLeft);
    EXPECT_GE(axis->width(), axis->minimumSizeHint().width());
    // Measures the text itself, so the check does not rest on the axis's own size hint alone.
    EXPECT_GE(axis->width(), QFontMetrics(axis->font()).horizontalAdvance(QStringLiteral("1000")));
}

// The plot's numbers are written as the agent's other figures are, without a
// group separator and with a point, in whichever locale Qt would use for them.
TEST_F(StatisticsTabUnitTest, TheScalesWriteNumbersWithoutGroupSeparators)
{
    // Holds the default locale for restoring at the end. The checks in the loop do not leave the
    // test on failure, so the restoring line is still reached.
    QLocale const previous;
    for (QLocale::Language language : {QLocale::English, QLocale::German, QLocale::Russian, QLocale::C})
    {
        QLocale::setDefault(QLocale(language));
        SCOPED_TRACE(QLocale().name().toStdString());
        QwtPlot const* plot = Tab()->ui.Plot;
        struct
        {
            int axis;
            double value;
            // Thousands test the group separator and 2.5 the decimal sign; German, for one, would
            // write 1.000 and 2,5.
            char const* text;
        } const labels[] = {{QwtPlot::yLeft, 1000, "1000"},
                            {QwtPlot::yLeft, 2200, "2200"},
                            {QwtPlot::yLeft, 2.5, "2.5"},
                            {QwtPlot::xBottom, -120, "-120"}};
        for (auto const& label : labels)
            EXPECT_EQ(plot->axisScaleDraw(label.axis)->label(label.value).text().toStdString(), label.text);
    }
    QLocale::setDefault(previous);
}

TEST_F(StatisticsTabUnitTest, ScreenshottingAtTheFirstOpeningLeavesAFlatPlot)
{
    // Must be set before the first opening, which would otherwise take a sample of 2.5.
    SetAppProperty("IsScreenshotting", true);
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 8);
    SetAppProperty("CurrentIncomingSpeed", 2.5);
    Tab();
    EXPECT_FALSE(Statistics()->IsSampling());
    // Clearing the flag alone does not start the sampling.
    SetAppProperty("IsScreenshotting", false);
    EXPECT_FALSE(Statistics()->IsSampling());
    EXPECT_EQ(Curve(1), QVector<double>(121, 0.0));
}

} // namespace
