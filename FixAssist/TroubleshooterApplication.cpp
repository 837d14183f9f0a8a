#include "FixAssist/TroubleshooterApplication.h"

#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "FixAssist/Localization/LocalizationManager.h"
#include "FixAssist/Localization/ResourceManager.h"
#include "FixAssist/Support/GUI/TroubleshootForm.h"
#include "FixAssist/Support/TroubleshootManager.h"
#include "FixAssist/TroubleshooterSettings.h"

#include <QDir>
#include <QFont>

// The resource tree is compiled into a static library: registered by name.
static void InitializeResources()
{
    Q_INIT_RESOURCE(FixAssist);
}

namespace Zorv {

using Localization::ResourceManager;
using Support::TroubleshootManager;
using Support::GUI::TroubleshootForm;

char const* const TroubleshooterApplication::BUILD_TAG = ProductVersion::BUILD_TAG;

TroubleshooterApplication::TroubleshooterApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InitializeResources();
    // The resource manager reads the language: the domain is known before.
    TroubleshooterSettings::InitializeSettings();
    setWindowIcon(ResourceManager::GetInstance()->MainIcon());
}

TroubleshooterApplication::~TroubleshooterApplication() = default;

TroubleshooterApplication* TroubleshooterApplication::getInstance()
{
    return qobject_cast<TroubleshooterApplication*>(QCoreApplication::instance());
}

bool TroubleshooterApplication::initialize()
{
    TroubleshooterSettings::InitializeSettings();
    initializeFont();
    QDir::setCurrent(applicationDirPath());
    if (TroubleshooterSettings::IsAssertEnabled())
        System::Assert::isEnabled_ = true;
    System::Logger* log = System::Logger::GetInstance();
    log->SetFilename(System::Environment::GetUserLogsDirectory() + "/FixAssist.log");
    if (TroubleshooterSettings::IsLogEnabled())
    {
        log->SetMaxSize(LOG_SIZE_CAP_BYTES);
        log->SetLogEnabled(true);
    }
    LOG_INFO("---------------------- FixAssist started ----------------------");
    LOG_INFO("FixAssist version: " << BUILD_TAG);
    return true;
}

void TroubleshooterApplication::initializeFont()
{
    QString const family = ResourceManager::GetInstance()->ApplicationFontFamilyName();
    QFont::insertSubstitution(family, ResourceManager::FONT_FAMILY_ON_THIS_SYSTEM);
    QFont font(family);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::PreferAntialias));
    setFont(font);
}

void TroubleshooterApplication::start()
{
    ALARM_IF_UNEQUAL(static_cast<bool>(connect(this, &QCoreApplication::aboutToQuit, this,
                                               &TroubleshooterApplication::cleanUp)),
                     true);
    // The provider keeps the registry until the process ends.
    auto* registry = new Plugin::InterfaceContainer();
    Plugin::InterfaceProvider::SetInstance(registry);
    registry->AddInterface(new System::SynchronizeInvoke(this));

    Localization::LANGUAGE const language = Localization::LocalizationManager::GetInstance()->GetLanguage();
    TroubleshootManager::CreateInstance(language, TroubleshooterSettings::GetInstallLocation());
    TroubleshootManager::GetInstance()->PrepareContent();
    TroubleshootManager::GetInstance()->LoadActions();
    TroubleshootManager::GetInstance()->Start();
    TroubleshootForm::createInstance();
    TroubleshootForm::getInstance()->setVisible(true);
}

void TroubleshooterApplication::cleanUp()
{
    if (TroubleshootManager* manager = TroubleshootManager::GetInstance())
        manager->Stop();
    TroubleshootManager::DeleteInstance();
    TroubleshootForm::deleteInstance();
    LOG_INFO("---------------------- FixAssist closed ----------------------");
}

void TroubleshooterApplication::activateInstance()
{
    if (TroubleshootForm* form = TroubleshootForm::getInstance())
        form->showForm();
}

} // namespace Zorv
