#pragma once

#include "AgentFrame/GuiUnits/DetailedTabUnit.h"
#include "Basis/System/DateTime.h"

#include <QVector>

class QwtPlotCurve;

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
class VltDetailedStatisticsTab;
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI

namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The Statistics sub-tab: traffic totals per session, day, month and year of
// the group the detailed window shows, and a plot of both groups' speeds
// over the last 120 samples, taken once per sampling interval.
class VltDetailedStatisticsTabUnit : public DetailedTabUnit
{
public:
    explicit VltDetailedStatisticsTabUnit(QString const& id);
    ~VltDetailedStatisticsTabUnit() override;

    void Init() override;
    void updateLocalization() override;

    void States_Changed();
    void TrafficSampleDate_Changed(QString const& name, System::DateTime const& date);
    void TotalBytes_Changed();
    void TotalBytesToday_Changed();
    void TotalBytesThisMonth_Changed();
    void TotalBytesThisYear_Changed();
    // One sample of both groups' speeds.
    void UpdatePlotTimerRoutine();
    void RefreshPlot();
    void UpdateTitle();
    // For widgets made from now on; 1000 ms unless changed (tests take the samples themselves).
    static void SetSamplingInterval(int milliseconds);
    // Whether the sampling timer runs.
    bool IsSampling() const { return timerId_ != 0; }

    // With the operator's traffic texts of the current language.
    static QString FormatTraffic(long long bytes);

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    GUI::DetailedMainWindow::Tabs::VltDetailedStatisticsTab* Tab();
    void InitPlotWidget();
    // The day, month or year row: 1, 2 or 3.
    void ShowPeriodTotals(int period);

    QVector<double> positions_;
    QVector<double> mainUpload_;
    QVector<double> mainDownload_;
    QVector<double> wifiUpload_;
    QVector<double> wifiDownload_;
    QwtPlotCurve* uploadCurve_;
    QwtPlotCurve* downloadCurve_;
    unsigned int timerId_;

    static int samplingInterval_;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
