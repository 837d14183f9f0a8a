#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QHBoxLayout;
class QWidget;

namespace Zorv {
namespace GUI {
class Button;
class Label;

namespace DetailedMainWindow {
namespace Tabs {

// The pieces the tab forms share, built as a designer form would build them.
namespace TabFormParts {

template <typename W>
W* Make(QWidget* parent, QString const& name, QRect const& geometry)
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Room the caption and the value keep from the dotted leader, which would touch them.
int const LeaderGap = 5;

// A caption, a dotted leader and, when valueName is not empty, a value, left to
// right in a placeholder of the given geometry.
struct LeaderRow
{
    QWidget* placeholder = nullptr;
    QHBoxLayout* layout = nullptr;
    Label* caption = nullptr;
    QFrame* spacer = nullptr;
    Label* value = nullptr;
};
LeaderRow MakeLeaderRow(QWidget* parent, QString const& placeholderName, QRect const& geometry,
                        QString const& layoutName, QString const& captionName, QString const& spacerName,
                        QString const& valueName);

// The dotted leader between a caption and its value.
QFrame* MakeSpacerFrame(QString const& name);
// "MetaNormalLFC" at normal weight and style.
QFont SkinNormalFont();
void SetPlainFrame(QFrame* frame);
void SetPreferredPolicy(QWidget* widget);
// A header button with an 18 px text.
Button* MakeTextButton(QWidget* parent, QString const& name, QRect const& geometry);

} // namespace TabFormParts
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
