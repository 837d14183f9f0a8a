#include "FixAssist/Support/GUI/TroubleshootForm.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "FixAssist/Localization/LocalizationManager.h"
#include "FixAssist/Support/GUI/TroubleshootFormUi.h"
#include "FixAssist/Support/TroubleshootManager.h"
#include "Widgetry/GUI/Label.h"

#include <QGuiApplication>
#include <QScreen>

namespace Zorv {
namespace Support {
namespace GUI {

using Localization::LocalizationManager;

QPointer<TroubleshootForm> TroubleshootForm::instance_;

TroubleshootForm::TroubleshootForm(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      ui_(new Ui_TroubleshootFormClass),
      lastLaunchTime_(0),
      actionActivated_(true)
{
    ui_->setupUi(this);
    updateLocalization();
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(ui_->LaunchButton, &QPushButton::clicked, this,
                                               &TroubleshootForm::launchButton_clicked)),
                     true);
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(ui_->ActionComboBox, QOverload<int>::of(&QComboBox::activated), this,
                                               &TroubleshootForm::actionComboBox_activated)),
                     true);
    moveToScreenCenter();
}

TroubleshootForm::~TroubleshootForm() = default;

void TroubleshootForm::createInstance()
{
    instance_ = new TroubleshootForm();
}

void TroubleshootForm::deleteInstance()
{
    delete instance_.data();
}

void TroubleshootForm::showForm()
{
    if (!isVisible())
        setVisible(true);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TroubleshootForm::moveToScreenCenter()
{
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TroubleshootForm::updateLocalization()
{
    LocalizationManager* texts = LocalizationManager::GetInstance();
    setWindowTitle(LocalizationManager::Text(texts->MainWindow_TitileText));
    ui_->LaunchButton->setText(LocalizationManager::Text(texts->LaunchButtonText));
    ui_->MessageLabel->setText(LocalizationManager::Text(texts->MainWindow_MessageText));

    int const current = ui_->ActionComboBox->currentIndex();
    ui_->ActionComboBox->clear();
    TroubleshootManager* manager = TroubleshootManager::GetInstance();
    QSharedPointer<TroubleshootManager::ActionList> const actions =
        manager != nullptr ? manager->TryGetActions() : nullptr;
    if (!actions)
        return;
    for (int i = 0; i < actions->size(); ++i)
    {
        TroubleshootAction const* action = actions->at(i);
        ui_->ActionComboBox->addItem(QIcon(), QString::number(action->GetId()) + ": " + action->GetName(), i);
    }
    // Adding the first item made it current; a kept choice beyond the list leaves none.
    if (current >= 0)
        ui_->ActionComboBox->setCurrentIndex(current < actions->size() ? current : -1);
}

void TroubleshootForm::launchButton_clicked()
{
    int const current = ui_->ActionComboBox->currentIndex();
    TroubleshootManager* manager = TroubleshootManager::GetInstance();
    if (current < 0 || manager == nullptr)
        return;
    QSharedPointer<TroubleshootManager::ActionList> const actions = manager->TryGetActions();
    int const position = ui_->ActionComboBox->itemData(current).toInt();
    if (!actions || position < 0 || position >= actions->size())
        return;
    uint32_t const now = System::Environment::GetTickCount();
    if (!actionActivated_ && now - lastLaunchTime_ <= LAUNCH_GUARD_MILLISECONDS)
        return;
    lastLaunchTime_ = now;
    actionActivated_ = false;
    actions->at(position)->Run();
}

void TroubleshootForm::actionComboBox_activated(int /*index*/)
{
    actionActivated_ = true;
}

} // namespace GUI
} // namespace Support
} // namespace Zorv
