/*
 * Shows transferred-byte totals and a plot of sent and received speed for either the main or the
 * Wi-Fi view group. Init ties application property changes to handlers, which reread the
 * properties on each repaint instead of keeping the totals, so they can run in any order. The
 * speeds are the exception: a timer, started when the widget is first built, samples both groups
 * into fixed-length histories from which RefreshPlot draws one. Handlers can fire while there is
 * no widget, so the painting methods return when Tab() gives null, and InitWidget paints the full
 * state once the widget exists.
 */
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedStatisticsTabUnit.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/PlainNumberScaleDraw.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/PositiveScaleEngine.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TabUnitSupport.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/TrafficText.h"
#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"

#include <QLabel>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_widget.h>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using GUI::DetailedMainWindow::Tabs::VltDetailedStatisticsTab;
using Localization::VltLocalizationManager;
using System::Delegate;

namespace {

// Points per curve, both ends included: positions run from -120 to 0, which makes 120 steps and,
// at the default interval of 1000 ms, spans 120 seconds.
int const SampleCount = 121;
QString const WifiGroup = QStringLiteral("WifiViews");

// Looks the text up at the moment of the call, so a label keeps its old language until
// updateLocalization sets it again.
QString StatisticsText(Localization::LocalizationProperty VltLocalizationManager::*key)
{
    return (VltLocalizationManager::GetInstance()->*key).GetData()->value;
}

using Handler = void (VltDetailedStatisticsTabUnit::*)();

// One row ties a property name suffix to the handler that repaints that period and to the two
// labels it fills. The labels are pointers to members of the ui class, so the table can be
// constant and is applied to whichever tab exists.
struct TotalsPeriod
{
    char const* suffix;
    Handler handler;
    GUI::Label* Ui_VltDetailedStatisticsTabClass::*received;
    GUI::Label* Ui_VltDetailedStatisticsTabClass::*sent;
};

using StatisticsUi = Ui_VltDetailedStatisticsTabClass;
// The order matters: ShowPeriodTotals is called with the fixed indexes 1, 2 and 3 for day, month
// and year. A row put in between would send totals to the wrong labels unless those calls change
// too.
TotalsPeriod const TotalsPeriods[] = {
    {"", &VltDetailedStatisticsTabUnit::TotalBytes_Changed, &StatisticsUi::PerSessionReceivedValueLabel,
     &StatisticsUi::PerSessionSentValueLabel},
    {"Today", &VltDetailedStatisticsTabUnit::TotalBytesToday_Changed, &StatisticsUi::PerDayReceivedValueLabel,
     &StatisticsUi::PerDaySentValueLabel},
    {"ThisMonth", &VltDetailedStatisticsTabUnit::TotalBytesThisMonth_Changed, &StatisticsUi::PerMonthReceivedValueLabel,
     &StatisticsUi::PerMonthSentValueLabel},
    {"ThisYear", &VltDetailedStatisticsTabUnit::TotalBytesThisYear_Changed, &StatisticsUi::PerYearReceivedValueLabel,
     &StatisticsUi::PerYearSentValueLabel},
};

// Drops the oldest sample and appends the newest, so the length stays the same: 1, 2, 3 with 4
// becomes 2, 3, 4. The vector must not be empty, because removeFirst requires an element.
void Shift(QVector<double>& samples, double value)
{
    samples.removeFirst();
    samples.append(value);
}

// Attaching hands the curve to the plot, which by default deletes its items when it is destroyed.
// The returned pointer is therefore for use only while that plot lives.
QwtPlotCurve* MakeCurve(QwtPlot* plot, QColor const& colour)
{
    auto* curve = new QwtPlotCurve(QString());
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->setPen(QPen(colour, 2));
    curve->setYAxis(QwtPlot::yLeft);
    curve->attach(plot);
    return curve;
}

} // namespace

// In milliseconds and shared by all units of this class.
int VltDetailedStatisticsTabUnit::samplingInterval_ = 1000;

VltDetailedStatisticsTabUnit::VltDetailedStatisticsTabUnit(QString const& id)
    : DetailedTabUnit(id), uploadCurve_(nullptr), downloadCurve_(nullptr), timerId_(0)
{}

// The value is read when the timer is started, so a call after that does not change the pace of a
// running timer.
void VltDetailedStatisticsTabUnit::SetSamplingInterval(int milliseconds)
{
    samplingInterval_ = milliseconds;
}

VltDetailedStatisticsTabUnit::~VltDetailedStatisticsTabUnit()
{
    // The invoker outlives the units; its timer must not call a unit that is gone.
    if (timerId_ != 0)
    {
        if (auto* invoker = Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>())
            invoker->DisposeTimer(timerId_);
    }
}

void VltDetailedStatisticsTabUnit::Init()
{
    using Unit = VltDetailedStatisticsTabUnit;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    Delegate<void()> const states(this, &Unit::States_Changed);
    // The view group lives in the form's own properties, not in the application's, and so needs a
    // subscription on a different node. It decides which counters, curves and title are shown,
    // hence the full repaint.
    root["App.DetailedForm.Properties.Events.PropertyChanged"].AddChildUnit(
        new GuiPropertyChangeUnit(this, "CurrentViewGroup", states));
    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    for (char const* property : {"AppState", "MainState", "WifiState", "NetworkTechnology"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, states));
    changes.AddChildUnit(new GuiPropertyChangeUnit(
        this, "TrafficSampleDate",
        Delegate<void(QString const&, System::DateTime const&)>(this, &Unit::TrafficSampleDate_Changed)));
    // Four stems times four periods give 16 subscriptions. For example, "WifiTotalBytesSent" with
    // "Today" leads to TotalBytesToday_Changed, which repaints both the received and the sent
    // label for the group in view, whichever counter changed.
    for (char const* stem : {"TotalBytesReceived", "TotalBytesSent", "WifiTotalBytesReceived", "WifiTotalBytesSent"})
        for (TotalsPeriod const& period : TotalsPeriods)
            changes.AddChildUnit(new GuiPropertyChangeUnit(this, QLatin1String(stem) + period.suffix,
                                                           Delegate<void()>(this, period.handler)));
    // Only the tab name needs the unit's own node; the property subscriptions above are already in
    // place if this returns early.
    if (ALARM_IF(!HasNode()))
        return;
    GetNode()->AddChildUnit(new GuiLocalizationUnit("TabName", "Form_StatisticsTabText"));
}

QWidget* VltDetailedStatisticsTabUnit::CreateWidget()
{
    return new VltDetailedStatisticsTab();
}

VltDetailedStatisticsTab* VltDetailedStatisticsTabUnit::Tab()
{
    return WidgetIfCreated<VltDetailedStatisticsTab>(this);
}

// The plot comes first: updateLocalization reads back the axis title styled there and draws
// through the curves created there.
void VltDetailedStatisticsTabUnit::InitWidget()
{
    InitPlotWidget();
    updateLocalization();
}

void VltDetailedStatisticsTabUnit::InitPlotWidget()
{
    QwtPlot* plot = Tab()->ui.Plot;
    auto* canvas = new QwtPlotCanvas();
    canvas->setCursor(Qt::ArrowCursor);
    canvas->setLineWidth(0);
    canvas->setPalette(QPalette(QColor(0xDA, 0xD8, 0xD4)));
    canvas->setAutoFillBackground(true);
    // The plot takes ownership of the canvas and drops its previous one. The background has to be
    // set after this, since setCanvasBackground acts on the current canvas.
    plot->setCanvas(canvas);
    plot->setCanvasBackground(QBrush(QColor(0xDA, 0xD8, 0xD4)));
    plot->setFrameShape(QFrame::NoFrame);

    auto* grid = new QwtPlotGrid();
    grid->setMajorPen(QPen(QColor(0xF1, 0xF1, 0xF1)));
    grid->enableXMin(false);
    grid->enableYMin(false);
    grid->attach(plot);

    // Only the style is set here. updateLocalization later takes this title from the axis and
    // changes just its text, so font, colour and right alignment survive a language change.
    QwtText bottomTitle{QString()};
    QFont titleFont = plot->axisTitle(QwtPlot::xBottom).font();
    titleFont.setFamily(QStringLiteral("MetaNormalLFC"));
    titleFont.setWeight(50);
    titleFont.setPixelSize(13);
    bottomTitle.setFont(titleFont);
    bottomTitle.setColor(Qt::black);
    bottomTitle.setRenderFlags(Qt::AlignRight | Qt::TextExpandTabs | Qt::TextWordWrap);
    plot->setAxisTitle(QwtPlot::xBottom, bottomTitle);

    QFont tickFont = plot->axisFont(QwtPlot::yLeft);
    tickFont.setFamily(QStringLiteral("MetaMediumLFC"));
    tickFont.setPixelSize(12);
    plot->setAxisFont(QwtPlot::yLeft, tickFont);
    plot->setAxisFont(QwtPlot::xBottom, tickFont);
    // Qwt paints the scale's line and ticks with WindowText and its numbers with Text, so both
    // roles are needed for a uniform grey.
    QPalette axisPalette = plot->axisWidget(QwtPlot::yLeft)->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        axisPalette.setColor(role, QColor(0x73, 0x73, 0x73));
    plot->axisWidget(QwtPlot::yLeft)->setPalette(axisPalette);
    plot->axisWidget(QwtPlot::xBottom)->setPalette(axisPalette);
    plot->setAxisScaleEngine(QwtPlot::yLeft, new PositiveScaleEngine());
    // Each axis gets its own object because the plot owns and deletes the scale draw of every axis
    // separately.
    for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom})
        plot->setAxisScaleDraw(axis, new PlainNumberScaleDraw());

    uploadCurve_ = MakeCurve(plot, QColor(0x3F, 0x9C, 0x35));
    downloadCurve_ = MakeCurve(plot, QColor(0x3B, 0x00, 0x83));

    // The unit can outlive its widget, so the vectors may still be full from an earlier one.
    // Without clearing, the positions appended below would grow to 242 beside 121 samples. A
    // rebuilt widget thus starts with a flat history.
    for (QVector<double>* samples : {&positions_, &mainUpload_, &mainDownload_, &wifiUpload_, &wifiDownload_})
    {
        samples->clear();
        samples->reserve(SampleCount);
    }
    // Runs from -120 up to 0, so the last element, where the newest sample goes, lies at the right
    // end of the axis.
    for (int position = 1 - SampleCount; position <= 0; ++position)
        positions_.append(position);
    for (QVector<double>* samples : {&mainUpload_, &mainDownload_, &wifiUpload_, &wifiDownload_})
        samples->fill(0.0, SampleCount);

    // A widget made again keeps the one timer.
    if (timerId_ != 0 || AppProperty<bool>("IsScreenshotting"))
        return;
    // While screenshotting this is not reached, so no timer runs and the curves stay at zero.
    auto* invoker = Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
    if (ALARM_IF(invoker == NULL))
        return;
    timerId_ = invoker->CreateTimer();
    invoker->StartTimer(timerId_, Delegate<void()>(this, &VltDetailedStatisticsTabUnit::UpdatePlotTimerRoutine),
                        samplingInterval_, true);
}

void VltDetailedStatisticsTabUnit::updateLocalization()
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedStatisticsTabClass& ui = tab->ui;
    ui.PlotSentCurveTitleLabel->setText(StatisticsText(&VltLocalizationManager::StatisticsTab_SentText));
    ui.PlotReceivedCurveTitleLabel->setText(StatisticsText(&VltLocalizationManager::StatisticsTab_ReceivedText));
    ui.PlotYAxisTitleLabel->setText(StatisticsText(&VltLocalizationManager::StatisticsTab_MbpsText));
    // Works on a copy of the current title to keep its styling; the copy must be set back to take
    // effect.
    QwtText bottomTitle = ui.Plot->axisTitle(QwtPlot::xBottom);
    bottomTitle.setText(StatisticsText(&VltLocalizationManager::StatisticsTab_SecText));
    ui.Plot->setAxisTitle(QwtPlot::xBottom, bottomTitle);
    ui.TransferredDataLabel->setText(StatisticsText(&VltLocalizationManager::StatisticsTab_TransferredDataText));
    ui.PerSessionLabel->setText(StatisticsText(&VltLocalizationManager::StatisticsTab_PerSessionText));
    TrafficSampleDate_Changed(QStringLiteral("TrafficSampleDate"), AppProperty<System::DateTime>("TrafficSampleDate"));
    RefreshPlot();
    UpdateTitle();
    // The totals are repainted too, because their unit formats are localized texts.
    for (TotalsPeriod const& period : TotalsPeriods)
        (this->*period.handler)();
}

void VltDetailedStatisticsTabUnit::States_Changed()
{
    RefreshPlot();
    UpdateTitle();
    for (TotalsPeriod const& period : TotalsPeriods)
        (this->*period.handler)();
}

// Also called directly by updateLocalization, as the captions and the month name depend on the
// language. The property name is ignored.
void VltDetailedStatisticsTabUnit::TrafficSampleDate_Changed(QString const&, System::DateTime const& date)
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr)
        return;
    Ui_VltDetailedStatisticsTabClass& ui = tab->ui;
    // No sample date yet: no period is named rather than one in 1970.
    if (date.IsMinValue())
    {
        for (QLabel* label : {ui.PerDayLabel, ui.PerMonthLabel, ui.PerYearLabel})
            label->clear();
        return;
    }
    ui.PerDayLabel->setText(
        StatisticsText(&VltLocalizationManager::StatisticsTab_PerDayFormat).arg(date.Format(true, "%d.%m.%Y")));
    ui.PerMonthLabel->setText(
        StatisticsText(&VltLocalizationManager::StatisticsTab_PerMonthFormat)
            .arg(Localization::LocalizationManager::GetInstance()->GetMonthName(date.GetMonth(true))));
    ui.PerYearLabel->setText(
        StatisticsText(&VltLocalizationManager::StatisticsTab_PerYearFormat).arg(date.Format(true, "%Y")));
}

// Session totals are shown only while the state checks for the group in view hold; otherwise both
// labels show a formatted zero, even if the counters still have a value. The day, month and year
// totals have no such condition.
void VltDetailedStatisticsTabUnit::TotalBytes_Changed()
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr)
        return;
    QString const group = CurrentViewGroup();
    long long received = 0;
    long long sent = 0;
    if (AppProperty<int>("AppState") == 3)
    {
        if (group == QLatin1String("MainViews") && AppProperty<int>("MainState") == 8)
        {
            received = AppProperty<long long>("TotalBytesReceived");
            sent = AppProperty<long long>("TotalBytesSent");
        }
        else if (group == WifiGroup && AppProperty<int>("WifiState") == 3)
        {
            received = AppProperty<long long>("WifiTotalBytesReceived");
            sent = AppProperty<long long>("WifiTotalBytesSent");
        }
    }
    tab->ui.PerSessionReceivedValueLabel->setText(FormatTraffic(received));
    tab->ui.PerSessionSentValueLabel->setText(FormatTraffic(sent));
}

void VltDetailedStatisticsTabUnit::TotalBytesToday_Changed()
{
    ShowPeriodTotals(1);
}

void VltDetailedStatisticsTabUnit::TotalBytesThisMonth_Changed()
{
    ShowPeriodTotals(2);
}

void VltDetailedStatisticsTabUnit::TotalBytesThisYear_Changed()
{
    ShowPeriodTotals(3);
}

// The period is an index into TotalsPeriods and is not range checked. With 2 and the group
// "WifiViews" it reads "WifiTotalBytesReceivedThisMonth" and "WifiTotalBytesSentThisMonth". Any
// other group gets the names without the prefix.
void VltDetailedStatisticsTabUnit::ShowPeriodTotals(int period)
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr)
        return;
    TotalsPeriod const& row = TotalsPeriods[period];
    QString const prefix = CurrentViewGroup() == WifiGroup ? QStringLiteral("Wifi") : QString();
    (tab->ui.*row.received)->setText(FormatTraffic(AppProperty<long long>(prefix + "TotalBytesReceived" + row.suffix)));
    (tab->ui.*row.sent)->setText(FormatTraffic(AppProperty<long long>(prefix + "TotalBytesSent" + row.suffix)));
}

void VltDetailedStatisticsTabUnit::UpdateTitle()
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr)
        return;
    using V = VltLocalizationManager;
    // Holds the choice of text, not the text itself, so the branches below only replace the
    // default and the lookup happens once at the end.
    Localization::LocalizationProperty V::*title = &V::StatisticsTab_DefaultTitleText;
    QString const group = CurrentViewGroup();
    if (AppProperty<int>("AppState") == 3 && group == QLatin1String("MainViews"))
    {
        // Values are matched exactly: 3, for instance, is neither 1 nor 2 and keeps the default
        // title.
        switch (AppProperty<int>("NetworkTechnology"))
        {
        case 1:
            title = &V::StatisticsTab_WimaxTitleText;
            break;
        case 2:
            title = &V::StatisticsTab_LteTitleText;
            break;
        case 4:
            title = &V::StatisticsTab_2gTitleText;
            break;
        case 8:
            title = &V::StatisticsTab_3gTitleText;
            break;
        default:
            break;
        }
    }
    else if (AppProperty<int>("AppState") == 3 && group == WifiGroup)
    {
        title = &V::StatisticsTab_WifiTitleText;
    }
    tab->ui.TitleLabel->setText(StatisticsText(title));
}

// Samples both groups on every tick, whichever is in view and even without a widget, so switching
// the group shows its full history at once. A group whose state checks fail records zero, which
// keeps the time axis continuous.
void VltDetailedStatisticsTabUnit::UpdatePlotTimerRoutine()
{
    double mainUpload = 0;
    double mainDownload = 0;
    double wifiUpload = 0;
    double wifiDownload = 0;
    if (AppProperty<int>("AppState") == 3)
    {
        if (AppProperty<int>("MainState") == 8)
        {
            mainUpload = AppProperty<double>("CurrentOutgoingSpeed");
            mainDownload = AppProperty<double>("CurrentIncomingSpeed");
        }
        if (AppProperty<int>("WifiState") == 3)
        {
            wifiUpload = AppProperty<double>("WifiCurrentOutgoingSpeed");
            wifiDownload = AppProperty<double>("WifiCurrentIncomingSpeed");
        }
    }
    if (positions_.isEmpty())
        return;
    // The four histories move together, so the same index means the same tick in all of them and
    // their length keeps matching positions_.
    Shift(mainUpload_, mainUpload);
    Shift(mainDownload_, mainDownload);
    Shift(wifiUpload_, wifiUpload);
    Shift(wifiDownload_, wifiDownload);
    RefreshPlot();
}

// The tab is checked before the curve pointers are used, because the curves belong to its plot and
// the pointers are not reset when the widget goes.
void VltDetailedStatisticsTabUnit::RefreshPlot()
{
    VltDetailedStatisticsTab* tab = Tab();
    if (tab == nullptr || uploadCurve_ == nullptr)
        return;
    bool const wifi = CurrentViewGroup() == WifiGroup;
    // The curve keeps its own snapshot of the vectors, so later shifts do not reach it; this
    // method has to run after every change to the samples.
    uploadCurve_->setSamples(positions_, wifi ? wifiUpload_ : mainUpload_);
    downloadCurve_->setSamples(positions_, wifi ? wifiDownload_ : mainDownload_);
    // A hidden plot gets no layout request when its speed labels widen (to
    // "1000"), so it lays its axes out itself; otherwise they stay as narrow as
    // before and show only the labels' last digits.
    QwtPlot* plot = tab->ui.Plot;
    // The order counts: the axes are rescaled to the new samples first, then the layout measures
    // the resulting labels, and only then is the plot painted.
    plot->updateAxes();
    plot->updateLayout();
    plot->replot();
}

QString VltDetailedStatisticsTabUnit::FormatTraffic(long long bytes)
{
    using V = VltLocalizationManager;
    // The Tabs qualifier selects the free function; without it the name would find this member
    // instead. The formats are passed in rising order of unit, from kilobytes to exabytes.
    return Tabs::FormatTraffic(
        bytes,
        {StatisticsText(&V::StatisticsTab_KilobytesFormatText), StatisticsText(&V::StatisticsTab_MegabytesFormatText),
         StatisticsText(&V::StatisticsTab_GigabytesFormatText), StatisticsText(&V::StatisticsTab_TerabyteFormatText),
         StatisticsText(&V::StatisticsTab_PetabyteFormatText), StatisticsText(&V::StatisticsTab_ExabyteFormatText)});
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
