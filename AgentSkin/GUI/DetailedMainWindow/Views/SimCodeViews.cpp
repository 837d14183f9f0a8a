/*
 * Builds the forms that ask for a SIM code and the one that says the card is blocked. They share
 * CodeViewTop for the top widget and take their children from ViewFormParts. Each setupUi ends
 * with retranslateUi, which writes through the label pointers and so must come after the labels
 * are made. One form class serves both the PIN and the unlock code, and a flag picks its name,
 * creation order and prompt.
 */
#include "AgentSkin/GUI/DetailedMainWindow/Views/SimCodeViews.h"

#include "AgentSkin/GUI/DetailedMainWindow/Views/ViewFormParts.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GUI/LineEdit.h"

namespace Parts = Zorv::GUI::DetailedMainWindow::Views::ViewFormParts;

namespace {

Qt::Alignment const LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

// The form's name is its window title too.
void CodeViewTop(QWidget* view, char const* formName)
{
    // Must run first: Top fixes the size and sets a shortened title, and the lines below replace
    // that title and lift the size limits. The view still starts at Top's 303 by 130.
    Parts::Top(view, formName);
    view->setWindowTitle(QLatin1String(formName));
    view->setMinimumSize(0, 0);
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

void Ui_CodeEntryForm::setupUi(QWidget* view, bool unlockCode)
{
    // Kept because retranslateUi has no such parameter and needs it to choose the prompt.
    unlockCode_ = unlockCode;
    CodeViewTop(view, unlockCode ? "DetailedCardUnlockCodeRequiredViewClass" : "DetailedPasswordRequiredViewClass");
    // Qt takes the default tab order of siblings from their creation order. The PIN form therefore
    // makes the entry before Enter, and the unlock form makes it after.
    auto addEntry = [this, view] { PasswordLineEdit = Parts::CodeEntry(view, QRect(13, 48, 101, 27)); };
    auto addLabel = [this, view] {
        InformationalLabel = Parts::Text(view, "InformationalLabel", QRect(13, 27, 140, 20),
                                         Parts::GreyTextStyle("InformationalLabel"), Qt::AlignLeft | Qt::AlignTop);
    };
    if (unlockCode)
        addLabel();
    else
    {
        addEntry();
        addLabel();
    }
    EnterButton = Parts::PushButton(view, "EnterButton", QRect(12, 83, 62, 29));
    EnterButton->setLineWidth(1);
    if (unlockCode)
        addEntry();
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(90, 88, 201, 18),
                                      QStringLiteral("Zorv--GUI--Label\n{\n\tcolor: rgb(113, 113, 113);\n"
                                                     "\tfont: 13px \"MetaNormalLFC\";\n\tborder:none;\n}\n"),
                                      LeftMiddle);
    // The entry covers x 13 to 113, so the tooltip at 123 leaves nine pixels between them.
    ErrorTooltip = Parts::PushButton(view, "ErrorTooltip", QRect(123, 50, 71, 23),
                                     QStringLiteral("Zorv--GUI--Button #TextLabel\n{\n\tfont: 13px \"MetaNormalLFC\";"
                                                    "\n\tmargin-left: 15px;\n\tmargin-right: 8px;\n}"));
    ErrorTooltip->setLineWidth(1);
    ErrorTooltip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (unlockCode)
    {
        // Each raise puts its widget on top, so the tooltip ends up highest. This changes the
        // stacking but not the tab order. The casts give the braced list one common type.
        for (QWidget* widget : {static_cast<QWidget*>(PasswordLineEdit), static_cast<QWidget*>(InformationalLabel),
                                static_cast<QWidget*>(EnterButton), static_cast<QWidget*>(AdditionalTextLabel),
                                static_cast<QWidget*>(ErrorTooltip)})
            widget->raise();
    }
    else
    {
        // Height stays at 23 while the width may change. The zero also drops the minimum width of
        // 71 that PushButton set, which the unlock form keeps.
        ErrorTooltip->setMinimumSize(0, 23);
        ErrorTooltip->setMaximumSize(QWIDGETSIZE_MAX, 23);
    }
    retranslateUi(view);
}

void Ui_CodeEntryForm::retranslateUi(QWidget*)
{
    InformationalLabel->setText(unlockCode_ ? QString::fromUtf8("Unlock-код:") : QString::fromUtf8("Введите PIN:"));
    AdditionalTextLabel->setText(QStringLiteral("attempts remained: "));
}

void Ui_DetailedPasswordResetRequiredViewClass::setupUi(QWidget* view)
{
    CodeViewTop(view, "DetailedPasswordResetRequiredViewClass");
    TitleLabel = Parts::Text(view, "TitleLabel", QRect(13, 32, 281, 46), Parts::GreyTextStyle("TitleLabel"), LeftMiddle);
    EnterButton = Parts::PushButton(view, "EnterButton", QRect(13, 83, 112, 29));
    AdditionalTextLabel = Parts::Text(view, "AdditionalTextLabel", QRect(13, 65, 281, 46),
                                      Parts::GreyTextStyle("AdditionalTextLabel"), LeftMiddle);
    // The second text covers y 65 to 110 and so crosses both the title (32 to 77) and Enter (83 to
    // 111). Raised first, it lies lowest, and Enter stays on top to get the clicks.
    AdditionalTextLabel->raise();
    TitleLabel->raise();
    EnterButton->raise();
    retranslateUi(view);
}

void Ui_DetailedPasswordResetRequiredViewClass::retranslateUi(QWidget*)
{
    TitleLabel->setText(QString::fromUtf8("SIM-карта<br>заблокирована"));
    AdditionalTextLabel->setText(QString::fromUtf8("Обратитесь<br>к оператору"));
}
