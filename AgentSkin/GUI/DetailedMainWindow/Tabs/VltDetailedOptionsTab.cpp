/*
 * Builds a header with two buttons above a content area that fills the tab. Both buttons are
 * children of the header frame, whose style sheet reaches their inner text labels. Only the window
 * title is translated here; the buttons are created without text.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedOptionsTab.h"

#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"
#include "Widgetry/GUI/Button.h"

#include <QCoreApplication>

using namespace Zorv::GUI::DetailedMainWindow::Tabs::TabFormParts;

namespace {

char const* const HeaderStyle =
    "Zorv--GUI--Button #TextLabel\n{\n\tfont-size: 18px;\n\tfont-family: \"MetaNormalLFC\";\n\tborder:none;\n}\n";

// The geometry is relative to the header, not to the tab.
Zorv::GUI::Button* HeaderButton(QFrame* header, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(header, QLatin1String(name), geometry);
    // The designed width: a longer text widens the button, a shorter one never narrows it.
    button->setMinimumWidth(geometry.width());
    SetPlainFrame(button);
    button->setLineWidth(0);
    return button;
}

} // namespace

void Ui_VltDetailedOptionsTabClass::setupUi(QFrame* tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("VltDetailedOptionsTabClass"));
    tab->resize(1000, 481);
    tab->setStyleSheet(QString());
    TabHeaderPlaceholder = Make<QFrame>(tab, QStringLiteral("TabHeaderPlaceholder"), QRect(29, 25, 304, 37));
    SetPlainFrame(TabHeaderPlaceholder);
    TabHeaderPlaceholder->setLineWidth(0);
    TabHeaderPlaceholder->setStyleSheet(QLatin1String(HeaderStyle));
    NetworkTabButton = HeaderButton(TabHeaderPlaceholder, "NetworkTabButton", QRect(0, 0, 84, 37));
    // Starts where the first button ends: 84 + 220 = 304, the full width of the header.
    StatisticsTabButton = HeaderButton(TabHeaderPlaceholder, "StatisticsTabButton", QRect(84, 0, 220, 37));
    OptionsTabsPlaceholder = Make<QWidget>(tab, QStringLiteral("OptionsTabsPlaceholder"), QRect(0, 0, 1000, 481));
    // The content area covers the whole tab, header included. Raising the header last keeps its
    // buttons visible and clickable; swapping the two calls would put the content over them.
    OptionsTabsPlaceholder->raise();
    TabHeaderPlaceholder->raise();
    retranslateUi(tab);
    QMetaObject::connectSlotsByName(tab);
}

void Ui_VltDetailedOptionsTabClass::retranslateUi(QFrame* tab)
{
    tab->setWindowTitle(QCoreApplication::translate("VltDetailedOptionsTabClass", "VltDetailedOptionsTabClass"));
}

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// DesignerTab is default-constructed, without the argument.
VltDetailedOptionsTab::VltDetailedOptionsTab(QWidget*) {}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
