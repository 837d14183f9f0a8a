#include "AgentSkin/GUI/DetailedMainWindow/Tabs/TabFormParts.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"

#include <QFrame>
#include <QHBoxLayout>

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {
namespace TabFormParts {

namespace {

char const* const SpacerStyle =
    "QFrame\n{\n\tborder:none;\n\tpadding:0;\n\tmargin:0;\n\tbackground-image: url(:/Resources/Dot_filler.png);\n"
    "\tbackground-repeat: repeat-x;\n\tbackground-position: bottom left;\n}\n";
char const* const TextButtonStyle = "Zorv--GUI--Button #TextLabel\n{\n\tfont: 18px \"MetaNormalLFC\";\n}\n";

Label* MakeRowLabel(QWidget* placeholder, QString const& name, Qt::Alignment alignment)
{
    auto* label = new Label(placeholder);
    label->setObjectName(name);
    SetPreferredPolicy(label);
    label->setFont(SkinNormalFont());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

} // namespace

QFont SkinNormalFont()
{
    QFont font;
    font.setFamily(QStringLiteral("MetaNormalLFC"));
    font.setWeight(50);
    font.setItalic(false);
    return font;
}

void SetPlainFrame(QFrame* frame)
{
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
}

void SetPreferredPolicy(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

QFrame* MakeSpacerFrame(QString const& name)
{
    auto* spacer = new QFrame();
    spacer->setObjectName(name);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setStyleSheet(QLatin1String(SpacerStyle));
    SetPlainFrame(spacer);
    spacer->setLineWidth(0);
    return spacer;
}

LeaderRow MakeLeaderRow(QWidget* parent, QString const& placeholderName, QRect const& geometry,
                        QString const& layoutName, QString const& captionName, QString const& spacerName,
                        QString const& valueName)
{
    LeaderRow row;
    row.placeholder = Make<QWidget>(parent, placeholderName, geometry);
    row.layout = new QHBoxLayout(row.placeholder);
    row.layout->setObjectName(layoutName);
    row.layout->setSpacing(0);
    row.layout->setContentsMargins(0, 0, 0, 0);
    row.caption = MakeRowLabel(row.placeholder, captionName, Qt::AlignLeft | Qt::AlignBottom);
    row.caption->setContentsMargins(0, 0, LeaderGap, 0);
    row.layout->addWidget(row.caption);
    row.spacer = MakeSpacerFrame(spacerName);
    row.layout->addWidget(row.spacer);
    if (valueName.isEmpty())
        return row;
    row.value = MakeRowLabel(row.placeholder, valueName, Qt::AlignRight | Qt::AlignBottom);
    row.value->setContentsMargins(LeaderGap, 0, 0, 0);
    row.layout->addWidget(row.value);
    return row;
}

Button* MakeTextButton(QWidget* parent, QString const& name, QRect const& geometry)
{
    auto* button = Make<Button>(parent, name, geometry);
    // The designed width: a longer text widens the button, a shorter one never narrows it.
    button->setMinimumWidth(geometry.width());
    button->setStyleSheet(QLatin1String(TextButtonStyle));
    SetPlainFrame(button);
    return button;
}

} // namespace TabFormParts
} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
