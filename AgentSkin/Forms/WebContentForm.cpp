#include "AgentSkin/Forms/WebContentForm.h"

#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/SmartButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariant>

namespace Zorv {
namespace Forms {

namespace {

void SetPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

QWidget* FixedPlaceholder(QWidget* parent, char const* name, QSize const& size)
{
    auto* placeholder = new QWidget(parent);
    placeholder->setObjectName(QLatin1String(name));
    SetPolicy(placeholder, QSizePolicy::Fixed, QSizePolicy::Fixed);
    placeholder->setMinimumSize(size);
    placeholder->setMaximumSize(size);
    return placeholder;
}

GUI::Label* TitleLabel(QWidget* parent, char const* name, QRect const& geometry, char const* color)
{
    auto* label = new GUI::Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("#%1 {\n\tfont-family: \"MetaNormalLFC\";\n\tfont-size: 20px;\n\tcolor: %2;\n}")
                             .arg(QLatin1String(name), QLatin1String(color)));
    return label;
}

void FixButton(QWidget* button, char const* name, int x)
{
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 10, 28, 28);
    SetPolicy(button, QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumSize(28, 28);
    button->setMaximumSize(28, 28);
}

} // namespace

WebContentForm::WebContentForm(QString const& path, WebContentFormKind const& kind)
    : AgentForm(nullptr, path, QString())
{
    setupUi(kind);
    if (kind.isOpaque)
    {
        setAttribute(Qt::WA_NoSystemBackground, false);
        setAttribute(Qt::WA_TranslucentBackground, false);
    }
}

void WebContentForm::setupUi(WebContentFormKind const& kind)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String(kind.objectName));
    resize(kind.designerSize);
    SetPolicy(this, QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(4, 0, 4, 4);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("HeaderPlaceholder"));
    SetPolicy(header, QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->setMinimumSize(0, 44);
    header->setMaximumSize(16777215, 44);
    auto* horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(15, 0, 9, 0);

    QWidget* titleArea = FixedPlaceholder(header, "TitlePlaceholder", QSize(329, 44));
    Title = TitleLabel(titleArea, "Title", QRect(0, 8, 329, 34), "rgb(86,86, 86)");
    TitleBg = TitleLabel(titleArea, "TitleBg", QRect(0, 9, 329, 36), "rgb(255,255,255)");
    horizontalLayout->addWidget(titleArea);
    horizontalLayout->addItem(new QSpacerItem(39, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QWidget* buttonArea = FixedPlaceholder(header, "ButtonsPlaceholder", QSize(59, 44));
    MinimizeButton = new GUI::Button(buttonArea);
    FixButton(MinimizeButton, "MinimizeButton", 0);
    QFont font = MinimizeButton->font();
    font.setWeight(50);
    font.setItalic(false);
    MinimizeButton->setFont(font);
    MinimizeButton->setFrameShape(QFrame::NoFrame);
    MinimizeButton->setFrameShadow(QFrame::Plain);
    CloseButton = new GUI::SmartButton(buttonArea);
    FixButton(CloseButton, "CloseButton", 31);
    CloseButton->setBaseSize(0, 0);
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setContextMenuPolicy(Qt::NoContextMenu);
    horizontalLayout->addWidget(buttonArea);
    verticalLayout->addWidget(header);

    ContentPlaceholder = new QWidget(this);
    ContentPlaceholder->setObjectName(QStringLiteral("ContentPlaceholder"));
    if (kind.isOpaque)
        ContentPlaceholder->setStyleSheet(QStringLiteral("#ContentPlaceholder {\n\tbackground-color: rgb(255, 255, 255);\n}"));
    verticalLayout->addWidget(ContentPlaceholder);

    TitleBg->raise();
    Title->raise();
    retranslateUi(kind);
    QMetaObject::connectSlotsByName(this);
}

void WebContentForm::retranslateUi(WebContentFormKind const& kind)
{
    setWindowTitle(QCoreApplication::translate(kind.objectName, kind.windowTitle));
    Title->setText(QCoreApplication::translate(kind.objectName, "Velanta Connection Manager"));
    TitleBg->setText(QCoreApplication::translate(kind.objectName, "Velanta Connection Manager"));
    CloseButton->setProperty("text", QVariant(QString()));
}

} // namespace Forms
} // namespace Zorv
