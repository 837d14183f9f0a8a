#include "AgentSkin/Network/GUI/NetworkFormLayout.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVariant>

namespace Zorv {
namespace Network {
namespace GUI {
namespace NetworkFormLayout {

namespace {

// A disabled field is grey, its text dimmed but legible (4.6:1), so that it does not look editable.
char const* const LineEditStyle =
    "QLineEdit\n{\n\tcolor: rgb(32, 32, 32);\n\tborder: none;\n\tpadding: 0px 6px 0px 6px;\n"
    "\tborder-image: url(:/Resources/LineEdit_Bk.png);\n\tfont: 17px \"Arial\";\n}\n"
    "QLineEdit:disabled\n{\n\tcolor: rgb(105, 105, 105);\n"
    "\tborder-image: url(:/Resources/LineEdit_Bk_Disabled.png);\n}\n";
char const* const FieldLabelStyle =
    "Zorv--GUI--Label\n{\n\tcolor: rgb(88, 88, 88);\n\tfont: 18px \"MetaNormalLFC\";\n\tborder: none;\n}";
char const* const DialogButtonStyle = "Zorv--GUI--Button #TextLabel\n{\n\tfont: 18px \"MetaNormalLFC\";\n}";
char const* const ErrorTooltipStyle =
    "Zorv--GUI--Button #TextLabel\n{\n\tfont: 13px \"MetaNormalLFC\";\n\tmargin-left: 15px;\n\tmargin-right: 8px;\n}";

template <typename W>
W* Make(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

void SetPlainFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
}

} // namespace

void SetUpDialog(QDialog* dialog, char const* name, int width, int height)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(name));
    dialog->resize(width, height);
    dialog->setModal(false);
}

Zorv::GUI::LineEdit* TextLineEdit(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* edit = Make<Zorv::GUI::LineEdit>(parent, name, geometry);
    edit->setStyleSheet(QLatin1String(LineEditStyle));
    return edit;
}

Zorv::GUI::LineEdit* CodeLineEdit(QWidget* parent, char const* name, QRect const& geometry)
{
    Zorv::GUI::LineEdit* edit = TextLineEdit(parent, name, geometry);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

Zorv::GUI::Label* FieldLabel(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* label = Make<Zorv::GUI::Label>(parent, name, geometry);
    label->setStyleSheet(QLatin1String(FieldLabelStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

Zorv::GUI::Button* DialogButton(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(parent, name, geometry);
    // The designed width: a longer text widens the button, a shorter one never narrows it.
    button->setMinimumWidth(geometry.width());
    button->setFont(QFont());
    SetPlainFrame(button);
    button->setStyleSheet(QLatin1String(DialogButtonStyle));
    return button;
}

Zorv::GUI::Button* ErrorTooltip(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(parent, name, geometry);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    SetPlainFrame(button);
    button->setStyleSheet(QLatin1String(ErrorTooltipStyle));
    return button;
}

Zorv::GUI::Label* Title(QWidget* parent, char const* name, bool shadow)
{
    auto* label = Make<Zorv::GUI::Label>(parent, name, shadow ? QRect(19, 9, 385, 36) : QRect(19, 8, 385, 34));
    label->setStyleSheet(
        QStringLiteral("Zorv--GUI--Label\n{\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: 20px;\n\tcolor: %1;\n}")
            .arg(QLatin1String(shadow ? "rgb(255, 255, 255)" : "rgb(86, 86, 86)")));
    return label;
}

Zorv::GUI::Button* CloseButton(QWidget* parent)
{
    auto* button = Make<Zorv::GUI::Button>(parent, "CloseButton", QRect(421, 10, 28, 28));
    button->setFocusPolicy(Qt::NoFocus);
    button->setContextMenuPolicy(Qt::NoContextMenu);
    return button;
}

void RetranslateFrame(QDialog* dialog, char const* context, Zorv::GUI::Label* title, Zorv::GUI::Label* titleShadow,
                      Zorv::GUI::Button* closeButton)
{
    dialog->setWindowTitle(QCoreApplication::translate(context, context));
    title->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
    titleShadow->setText(QCoreApplication::translate(context, "Velanta Connection Manager"));
    closeButton->setProperty("text", QVariant(QString()));
}

} // namespace NetworkFormLayout
} // namespace GUI
} // namespace Network
} // namespace Zorv
