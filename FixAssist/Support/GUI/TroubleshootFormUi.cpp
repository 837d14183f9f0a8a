#include "FixAssist/Support/GUI/TroubleshootFormUi.h"

#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The form's texts at 12 px. Each sheet names its widget's class, so that the
// size stays out of the tooltips shown over the widget.
QString SmallFontStyle(char const* selector)
{
    return QStringLiteral("%1\n{\n\tfont-size: 12px;\n}\n").arg(QLatin1String(selector));
}

} // namespace

void Ui_TroubleshootFormClass::setupUi(QFrame* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName("TroubleshootFormClass");
    form->resize(WIDTH, HEIGHT);
    form->setMinimumSize(WIDTH, HEIGHT);
    form->setMaximumSize(WIDTH, HEIGHT);

    ActionComboBox = new QComboBox(form);
    ActionComboBox->setObjectName("ActionComboBox");
    ActionComboBox->setGeometry(20, 109, 403, 26);
    ActionComboBox->setStyleSheet(SmallFontStyle("QComboBox, QComboBox QAbstractItemView"));
    ActionComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    ActionComboBox->setFrame(false);

    MessageLabel = new Zorv::GUI::Label(form);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setGeometry(60, 30, 455, 63);
    MessageLabel->setStyleSheet(SmallFontStyle("Zorv--GUI--Label"));
    MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLabel->setWordWrap(true);

    label = new QLabel(form);
    label->setObjectName("label");
    label->setGeometry(20, 30, 24, 24);
    label->setPixmap(QPixmap(":/Resources/WarningIcon.png"));

    LaunchButton = new QPushButton(form);
    LaunchButton->setObjectName("LaunchButton");
    LaunchButton->setGeometry(431, 108, 94, 28);
    LaunchButton->setStyleSheet(SmallFontStyle("QPushButton"));

    retranslateUi(form);
}

void Ui_TroubleshootFormClass::retranslateUi(QFrame* form)
{
    char const* const context = "TroubleshootFormClass";
    form->setWindowTitle(QCoreApplication::translate(context, "TroubleshootFormClass"));
    ActionComboBox->clear();
    ActionComboBox->insertItems(0, QStringList() << QCoreApplication::translate(context, "New Item")
                                                 << QCoreApplication::translate(context, "New Item")
                                                 << QCoreApplication::translate(context, "New Item"));
    LaunchButton->setText(QString());
}
