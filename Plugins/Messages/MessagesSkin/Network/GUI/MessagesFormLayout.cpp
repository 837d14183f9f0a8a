#include "Plugins/Messages/MessagesSkin/Network/GUI/MessagesFormLayout.h"

#include "AgentSkin/Forms/FormLayout.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace Zorv {
namespace Network {
namespace GUI {
namespace MessagesFormLayout {

using Zorv::GUI::FormLayout::Make;
using Zorv::GUI::FormLayout::SetPlainFrame;
namespace FormLayout = Zorv::GUI::FormLayout;

namespace {

char const* const FieldLabelStyle =
    "Zorv--GUI--Label\n{\n\tcolor: rgb(88, 88, 88);\n\tfont: 18px \"MetaNormalLFC\";\n\tborder:none;\n}";
char const* const LineEditStyle = "QLineEdit\n{\n\tcolor: rgb(32, 32, 32);\n\tborder: none;\n\tpadding: 0px 6px 0px 6px;\n"
                                  "\tbackground-image: url(:/Resources/%1);\n\tfont: 17px \"Arial\";\n}\n";
char const* const MessageTextStyle =
    "QPlainTextEdit\n{\n\tcolor: rgb(32, 32, 32);\n\tborder: none;\n\tpadding: 0px 0px 0px 6px;\n"
    "\tbackground-image: url(:/Resources/Message_Bk.png);\n\tbackground-attachment: fixed;\n\tfont: 17px \"Arial\";\n}\n";
char const* const SendButtonStyle = "Zorv--GUI--Button #TextLabel\n{\n\tfont: 18px \"MetaNormalLFC\" ;\n}";

// Fixed to the designer's 28 x 28: a button fits itself to its caption and
// icons, and these have no caption.
Zorv::GUI::SmartButton* KeepTitleButtonSize(Zorv::GUI::SmartButton* button)
{
    button->setFixedSize(28, 28);
    return button;
}

} // namespace

void SetUpForm(QWidget* form, char const* name, int width, int height)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(name));
    form->resize(width, height);
}

Zorv::GUI::SmartButton* MinimizeButton(QWidget* parent)
{
    return KeepTitleButtonSize(FormLayout::TitleButton(parent, "MinimizeButton", 390));
}

Zorv::GUI::SmartButton* CloseButton(QWidget* parent)
{
    return KeepTitleButtonSize(FormLayout::CloseTitleButton(parent, 421));
}

Zorv::GUI::Label* Title(QWidget* parent, bool shadow, int width)
{
    Zorv::GUI::Label* label = shadow ? FormLayout::Title(parent, "TitleLabelBg", QRect(19, 9, width, 34), "rgb(255,255,255)")
                                     : FormLayout::Title(parent, "TitleLabel", QRect(19, 8, width, 34), "rgb(86,86, 86)");
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

Zorv::GUI::Label* FieldLabel(QWidget* parent, char const* name, QRect const& geometry)
{
    auto* label = Make<Zorv::GUI::Label>(parent, name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QLatin1String(FieldLabelStyle));
    return label;
}

QLineEdit* LineEdit(QWidget* parent, char const* name, QRect const& geometry, char const* background)
{
    auto* edit = Make<QLineEdit>(parent, name, geometry);
    edit->setStyleSheet(QString(LineEditStyle).arg(QLatin1String(background)));
    return edit;
}

QPlainTextEdit* MessageTextEdit(QWidget* parent, char const* name, bool readOnly)
{
    auto* edit = Make<QPlainTextEdit>(parent, name, QRect(25, 175, 412, 125));
    edit->setReadOnly(readOnly);
    edit->setStyleSheet(QLatin1String(MessageTextStyle));
    return edit;
}

Zorv::GUI::Button* SendButton(QWidget* parent, QRect const& geometry)
{
    auto* button = Make<Zorv::GUI::Button>(parent, "SendButton", geometry);
    // The designed width: a longer text widens the button, a shorter one never narrows it.
    button->setMinimumWidth(geometry.width());
    SetPlainFrame(button);
    button->setStyleSheet(QLatin1String(SendButtonStyle));
    return button;
}

} // namespace MessagesFormLayout
} // namespace GUI
} // namespace Network
} // namespace Zorv
