/*
 * Makes the widgets that the connection view forms share, leaving each form to give names,
 * rectangles and styles. Top prepares the view itself; the other makers each create one child,
 * name it, place it in the view's coordinates and return it. The view is the child's parent and
 * deletes it, so forms keep plain pointers.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GUI/ProgressAnimationLabel.h"

#include <QPixmap>

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Views {
namespace ViewFormParts {

char const* const OperatorTextColour = "rgb(74, 122, 43)";
// In a Qt style sheet a double dash stands for the scope operator in a class name. The rule
// reaches the child named TextLabel inside the button, not the button itself.
char const* const ButtonTextStyle = "Zorv--GUI--Button #TextLabel\n{\n\tfont: 13px \"MetaNormalLFC\";\n}";

QString ColouredTextStyle(QString const& objectName, char const* colour, int pixels)
{
    // The selector is an object name, so the style works only on a widget given that same name.
    // For "TitleLabel" and 18 pixels the rule starts with #TitleLabel and has an 18px font.
    return QString("#%1 {\n\tcolor: %2;\n\tfont: %3px \"MetaNormalLFC\";\n\tborder:none;\n}\n")
        .arg(objectName, QLatin1String(colour))
        .arg(pixels);
}

QString GreyTextStyle(QString const& objectName, int pixels)
{
    return ColouredTextStyle(objectName, "rgb(113, 113, 113)", pixels);
}

void Top(QWidget* view, QString const& formName, QSize size)
{
    if (view->objectName().isEmpty())
        view->setObjectName(formName);
    // Cuts the last five characters, so "DetailedConnectedViewClass" gives the title
    // "DetailedConnectedView". The name must be at least that long.
    view->setWindowTitle(formName.chopped(QStringLiteral("Class").size()));
    view->resize(size);
    // Sets the minimum and maximum together, so a form that should resize has to lift both after
    // this call.
    view->setFixedSize(size);
}

Label* Text(QWidget* view, char const* name, QRect const& geometry, QString const& style, Qt::Alignment alignment,
            bool wordWrap)
{
    auto* label = new Label(view);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    label->setAlignment(alignment);
    label->setWordWrap(wordWrap);
    label->setFrameShape(QFrame::NoFrame);
    return label;
}

Button* PushButton(QWidget* view, char const* name, QRect const& geometry, QString const& style)
{
    auto* button = new Button(view);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // The designed width: a longer text widens the button, a shorter one never narrows it.
    button->setMinimumWidth(geometry.width());
    button->setStyleSheet(style);
    button->setFrameShape(QFrame::NoFrame);
    button->setFrameShadow(QFrame::Plain);
    // The frame settings are a starting point: a form can change them on the returned button, as
    // the code entry form does with the line width.
    button->setLineWidth(0);
    return button;
}

QLabel* Picture(QWidget* view, char const* name, QRect const& geometry, QString const& resource,
                Qt::Alignment alignment)
{
    auto* label = new QLabel(view);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setLineWidth(0);
    label->setAlignment(alignment);
    // With an empty resource the label starts without a pixmap, as the connected view needs for
    // its mode labels.
    if (!resource.isEmpty())
        label->setPixmap(QPixmap(resource));
    return label;
}

ProgressAnimationLabel* Animation(QWidget* view, QRect const& geometry, QString const& resource)
{
    auto* label = new ProgressAnimationLabel(view);
    label->setObjectName(QStringLiteral("ProgressIcon"));
    label->setGeometry(geometry);
    label->setPixmap(QPixmap(resource));
    return label;
}

LineEdit* CodeEntry(QWidget* view, QRect const& geometry)
{
    auto* edit = new LineEdit(view);
    edit->setObjectName(QStringLiteral("PasswordLineEdit"));
    edit->setGeometry(geometry);
    edit->setStyleSheet(QStringLiteral("QLineEdit\n{\n\t\n\tbackground-image: url(:/Resources/PINEdit_Background.png);"
                                       "\n\t/*border: 1px solid rgb(184, 184, 184);*/\n\tborder:none;\n}"));
    // The edit opens no menu of its own and leaves the request to its parent. Password echo masks
    // only the display: text() still returns the typed code.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace ViewFormParts
} // namespace Views
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
