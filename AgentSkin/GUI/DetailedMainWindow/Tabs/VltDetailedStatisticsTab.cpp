#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedStatisticsTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <qwt_plot.h>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

using StatisticsUi = Ui_VltDetailedStatisticsTabClass;

char const* const StatisticsTabStyle =
    "#TransferredDataLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 19px "
    "\"MetaNormalLFC\";\n\tborder:none;\n}\n"
    "#PlotYAxisTitleLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 13px "
    "\"MetaNormalLFC\";\n\tborder:none;\n}\n"
    "#PlotReceivedCurveBarLabel\n{\n\tbackground:rgb(59, 0, 131);\n\tborder:none;\n}\n"
    "#PlotReceivedCurveTitleLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 13px \"MetaNormalLFC\";\n}\n"
    "#PlotSentCurveBarLabel\n{\n\tbackground:rgb(63, 156, 53);\n\tborder:none;\n}\n"
    "#PlotSentCurveTitleLabel\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 13px \"MetaNormalLFC\";\n}\n"
    "#PerDayLabel, #PerMonthLabel, #PerSessionLabel, #PerYearLabel\n{\n\tbackground:none;\n\tcolor:rgb(88,88,88);\n"
    "\tfont: 18px \"MetaNormalLFC\";\n\tborder:none;\n}\n"
    "#PerSessionReceivedValueLabel, #PerSessionSentValueLabel, #PerDayReceivedValueLabel, #PerDaySentValueLabel,\n"
    "#PerMonthReceivedValueLabel, #PerMonthSentValueLabel, #PerYearReceivedValueLabel, #PerYearSentValueLabel\n"
    "{\n\tbackground:none;\n\tcolor:rgb(32, 32, 32);\n\tfont: 21px \"MetaNormalLFC\";\n\tborder:none;\n}\n";
char const* const HeadingStyle =
    "Zorv--GUI--Label\n{\n\tbackground:none;\n\tcolor:rgb(0,0,0);\n\tfont: 24px \"MetaNormalLFC\";\n}\n";

// The widest totals the formatter writes, "999.00 MB" and "999.00 МБ" (113
// pixels at the figures' font), fit whole side by side: the received column
// holds the leader's gap, the figure and two leader gaps before the sent one.
// The captions keep their 220 pixels, which the longest, "За день (30.09.2014):",
// nearly fills, so the totals' block (heading, captions and figures) starts 15
// pixels further left and the plot gives those pixels up.
int const BlockShift = 15;
int const PlotWidth = 493 - BlockShift;
int const HeadingX = 541 - BlockShift;
int const CaptionX = 542 - BlockShift;
int const CaptionWidth = 220;
int const ValuesX = CaptionX + CaptionWidth - 1;
int const WidestFigure = 113;
int const ReceivedColumnWidth = LeaderGap + WidestFigure + 2 * LeaderGap;
int const ValuesWidth = ReceivedColumnWidth + WidestFigure;

struct StatisticsValueCell
{
    char const* name;
    Zorv::GUI::Label* StatisticsUi::*member;
    int row;
    int column;
};

// Grid rows 2 and 3 stay empty.
StatisticsValueCell const StatisticsValueCells[] = {
    {"PerSessionReceivedValueLabel", &StatisticsUi::PerSessionReceivedValueLabel, 0, 0},
    {"PerSessionSentValueLabel", &StatisticsUi::PerSessionSentValueLabel, 0, 1},
    {"PerDayReceivedValueLabel", &StatisticsUi::PerDayReceivedValueLabel, 1, 0},
    {"PerDaySentValueLabel", &StatisticsUi::PerDaySentValueLabel, 1, 1},
    {"PerMonthReceivedValueLabel", &StatisticsUi::PerMonthReceivedValueLabel, 4, 0},
    {"PerMonthSentValueLabel", &StatisticsUi::PerMonthSentValueLabel, 4, 1},
    {"PerYearReceivedValueLabel", &StatisticsUi::PerYearReceivedValueLabel, 5, 0},
    {"PerYearSentValueLabel", &StatisticsUi::PerYearSentValueLabel, 5, 1},
};

struct StatisticsCaptionRow
{
    char const* stem;
    int y;
    int height;
    QWidget* StatisticsUi::*placeholder;
    QHBoxLayout* StatisticsUi::*layout;
    Zorv::GUI::Label* StatisticsUi::*caption;
    QFrame* StatisticsUi::*spacer;
};

StatisticsCaptionRow const StatisticsCaptionRows[] = {
    {"PerSession", 129, 31, &StatisticsUi::PerSessionLabelPlaceholder, &StatisticsUi::horizontalLayout,
     &StatisticsUi::PerSessionLabel, &StatisticsUi::SpacerFrame_1},
    {"PerDay", 179, 29, &StatisticsUi::PerDayLabelPlaceholder, &StatisticsUi::horizontalLayout_2,
     &StatisticsUi::PerDayLabel, &StatisticsUi::SpacerFrame_2},
    {"PerMonth", 224, 31, &StatisticsUi::PerMonthLabelPlaceholder, &StatisticsUi::horizontalLayout_3,
     &StatisticsUi::PerMonthLabel, &StatisticsUi::SpacerFrame_3},
    {"PerYear", 267, 35, &StatisticsUi::PerYearLabelPlaceholder, &StatisticsUi::horizontalLayout_4,
     &StatisticsUi::PerYearLabel, &StatisticsUi::SpacerFrame_4},
};

Zorv::GUI::Label* Heading(QFrame* tab, char const* name, QRect const& geometry)
{
    auto* label = Make<Zorv::GUI::Label>(tab, QLatin1String(name), geometry);
    label->setStyleSheet(QLatin1String(HeadingStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

} // namespace

void Ui_VltDetailedStatisticsTabClass::setupUi(QFrame* tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("VltDetailedStatisticsTabClass"));
    tab->resize(1000, 481);
    tab->setStyleSheet(QLatin1String(StatisticsTabStyle));
    Plot = Make<QwtPlot>(tab, QStringLiteral("Plot"), QRect(28, 145, PlotWidth, 270));
    Plot->setFrameShape(QFrame::StyledPanel);
    Plot->setFrameShadow(QFrame::Raised);
    TransferredDataLabel = Heading(tab, "TransferredDataLabel", QRect(HeadingX, 88, 430, 30));
    ValuesPlaceholder = Make<QWidget>(tab, QStringLiteral("ValuesPlaceholder"), QRect(ValuesX, 114, ValuesWidth, 188));
    gridLayout = new QGridLayout(ValuesPlaceholder);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    for (StatisticsValueCell const& cell : StatisticsValueCells)
    {
        auto* label = new Zorv::GUI::Label(ValuesPlaceholder);
        label->setObjectName(QLatin1String(cell.name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The first column follows the captions' leaders.
        if (cell.column == 0)
            label->setContentsMargins(LeaderGap, 0, 0, 0);
        gridLayout->addWidget(label, cell.row, cell.column);
        this->*cell.member = label;
    }
    // The sent column takes what the received one leaves.
    gridLayout->setColumnMinimumWidth(0, ReceivedColumnWidth);
    gridLayout->setColumnStretch(1, 1);
    TitleLabel = Heading(tab, "TitleLabel", QRect(28, 88, 493, 30));
    PlotYAxisTitleLabel = Make<Zorv::GUI::Label>(tab, QStringLiteral("PlotYAxisTitleLabel"), QRect(28, 120, 92, 24));
    PlotYAxisTitleLabel->setFont(SkinNormalFont());
    PlotYAxisTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    PlotReceivedCurveBarLabel = Make<QLabel>(tab, QStringLiteral("PlotReceivedCurveBarLabel"), QRect(70, 418, 16, 16));
    PlotReceivedCurveTitleLabel =
        Make<QLabel>(tab, QStringLiteral("PlotReceivedCurveTitleLabel"), QRect(90, 417, 130, 18));
    PlotSentCurveBarLabel = Make<QLabel>(tab, QStringLiteral("PlotSentCurveBarLabel"), QRect(226, 418, 16, 16));
    PlotSentCurveTitleLabel = Make<QLabel>(tab, QStringLiteral("PlotSentCurveTitleLabel"), QRect(246, 417, 130, 18));
    for (StatisticsCaptionRow const& caption : StatisticsCaptionRows)
    {
        QString const stem = QLatin1String(caption.stem);
        int const number = static_cast<int>(&caption - StatisticsCaptionRows) + 1;
        LeaderRow const row =
            MakeLeaderRow(tab, stem + "LabelPlaceholder", QRect(CaptionX, caption.y, CaptionWidth, caption.height),
                          number == 1 ? QStringLiteral("horizontalLayout")
                                      : QStringLiteral("horizontalLayout_%1").arg(number),
                          stem + "Label", QStringLiteral("SpacerFrame_%1").arg(number), QString());
        this->*caption.placeholder = row.placeholder;
        this->*caption.layout = row.layout;
        this->*caption.caption = row.caption;
        this->*caption.spacer = row.spacer;
    }
    retranslateUi(tab);
    QMetaObject::connectSlotsByName(tab);
}

void Ui_VltDetailedStatisticsTabClass::retranslateUi(QFrame* tab)
{
    auto tr = [](char const* text) { return QCoreApplication::translate("VltDetailedStatisticsTabClass", text); };
    tab->setWindowTitle(tr("VltDetailedStatisticsTabClass"));
    TransferredDataLabel->setText(tr("Получено/Передано"));
    for (StatisticsValueCell const& cell : StatisticsValueCells)
        (this->*cell.member)->setText(tr("value"));
    TitleLabel->setText(tr("Скорость"));
    PlotYAxisTitleLabel->setText(tr("Mbps"));
    PlotReceivedCurveBarLabel->setText(QString());
    PlotReceivedCurveTitleLabel->setText(tr("Received"));
    PlotSentCurveBarLabel->setText(QString());
    PlotSentCurveTitleLabel->setText(tr("Sent"));
    PerSessionLabel->setText(tr("Per session:"));
    PerDayLabel->setText(tr("Per day:"));
    PerMonthLabel->setText(tr("Per month:"));
    PerYearLabel->setText(tr("Per year:"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

VltDetailedStatisticsTab::VltDetailedStatisticsTab(QWidget*) {}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
