// The tooltip check on a window holding one probe label: which style sheets reach
// the tooltip shown over it.
#include "tools/ToolSupport/TooltipCheck.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using Zorv::Tools::TooltipCheck;

namespace {

struct TooltipCase
{
    char const* name;
    // The style sheets of the window and of its probe label.
    QString windowStyle;
    QString probeStyle;
    bool faulty;
};

void PrintTo(TooltipCase const& value, std::ostream* out)
{
    *out << value.name;
}

QString const Declarations = QStringLiteral("background:none;\ncolor:rgb(88,88,88);\nfont: 21px \"DejaVu Sans\";\n");

TooltipCase const TooltipCases[] = {
    {"NoStyleSheetPasses", QString(), QString(), false},
    {"DeclarationsWithoutASelectorReachIt", QString(), Declarations, true},
    // Qt matches a tooltip's label by the name "QToolTip" alone, never by its classes.
    {"TheLabelClassPasses", QString(), "QLabel {" + Declarations + "}", false},
    {"ABaseClassPasses", QString(), "QFrame {" + Declarations + "}", false},
    {"TheObjectNamePasses", QString(), "#Probe {" + Declarations + "}", false},
    {"TheTooltipSelectorReachesIt", QString(), "QToolTip {" + Declarations + "}", true},
    {"AParentsSheetWithoutASelectorReachesIt", Declarations, QString(), true},
};

class TooltipCheckTest : public testing::TestWithParam<TooltipCase>
{
};

TEST_P(TooltipCheckTest, FindsTheWidgetsWhoseStyleSheetReachesItsTooltip)
{
    QWidget window;
    window.setObjectName("Window");
    window.resize(300, 200);
    window.setStyleSheet(GetParam().windowStyle);
    auto* probe = new QLabel("Velanta 3G Modem", &window);
    probe->setObjectName("Probe");
    probe->setGeometry(10, 10, 200, 30);
    probe->setStyleSheet(GetParam().probeStyle);
    window.show();
    QStringList const faults = TooltipCheck().Check(&window);
    if (!GetParam().faulty)
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    else
    {
        ASSERT_FALSE(faults.isEmpty());
        EXPECT_TRUE(faults.filter("Probe: a tooltip over it takes the look of its style sheet").size() == 1)
            << faults.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TooltipCheckTest, testing::ValuesIn(TooltipCases),
                         [](testing::TestParamInfo<TooltipCase> const& info) { return info.param.name; });

} // namespace
