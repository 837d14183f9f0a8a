#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/DesignerTab.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QwtPlot;

namespace Zorv {
namespace GUI {
class Label;
} // namespace GUI
} // namespace Zorv

// The Statistics tab's widgets, laid out as a designer class would: the speed
// plot with its legend, and the traffic totals per session, day, month and year.
class Ui_VltDetailedStatisticsTabClass
{
public:
    QwtPlot* Plot;
    Zorv::GUI::Label* TransferredDataLabel;
    QWidget* ValuesPlaceholder;
    QGridLayout* gridLayout;
    Zorv::GUI::Label* PerSessionReceivedValueLabel;
    Zorv::GUI::Label* PerSessionSentValueLabel;
    Zorv::GUI::Label* PerDayReceivedValueLabel;
    Zorv::GUI::Label* PerDaySentValueLabel;
    Zorv::GUI::Label* PerMonthReceivedValueLabel;
    Zorv::GUI::Label* PerMonthSentValueLabel;
    Zorv::GUI::Label* PerYearReceivedValueLabel;
    Zorv::GUI::Label* PerYearSentValueLabel;
    Zorv::GUI::Label* TitleLabel;
    Zorv::GUI::Label* PlotYAxisTitleLabel;
    QLabel* PlotReceivedCurveBarLabel;
    QLabel* PlotReceivedCurveTitleLabel;
    QLabel* PlotSentCurveBarLabel;
    QLabel* PlotSentCurveTitleLabel;
    QWidget* PerSessionLabelPlaceholder;
    QHBoxLayout* horizontalLayout;
    Zorv::GUI::Label* PerSessionLabel;
    QFrame* SpacerFrame_1;
    QWidget* PerDayLabelPlaceholder;
    QHBoxLayout* horizontalLayout_2;
    Zorv::GUI::Label* PerDayLabel;
    QFrame* SpacerFrame_2;
    QWidget* PerMonthLabelPlaceholder;
    QHBoxLayout* horizontalLayout_3;
    Zorv::GUI::Label* PerMonthLabel;
    QFrame* SpacerFrame_3;
    QWidget* PerYearLabelPlaceholder;
    QHBoxLayout* horizontalLayout_4;
    Zorv::GUI::Label* PerYearLabel;
    QFrame* SpacerFrame_4;

    void setupUi(QFrame* tab);
    void retranslateUi(QFrame* tab);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

class VltDetailedStatisticsTab : public DesignerTab<Ui_VltDetailedStatisticsTabClass>
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedStatisticsTab(QWidget* parent = nullptr);
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
