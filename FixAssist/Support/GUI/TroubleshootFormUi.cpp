#include "FixAssist/Support/GUI/TroubleshootFormUi.h"

#include "Widgetry/GUI/Label.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

char const* const FONT_STYLE = "font-size: 12px;";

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
    ActionComboBox->setStyleSheet(FONT_STYLE);
    ActionComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    ActionComboBox->setFrame(false);

    MessageLabel = new Zorv::GUI::Label(form);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setGeometry(60, 30, 455, 63);
    MessageLabel->setStyleSheet(FONT_STYLE);
    MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLabel->setWordWrap(true);

    label = new QLabel(form);
    label->setObjectName("label");
    label->setGeometry(20, 30, 24, 24);
    label->setPixmap(QPixmap(":/Resources/WarningIcon.png"));

    LaunchButton = new QPushButton(form);
    LaunchButton->setObjectName("LaunchButton");
    LaunchButton->setGeometry(431, 108, 94, 28);
    LaunchButton->setStyleSheet(FONT_STYLE);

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
