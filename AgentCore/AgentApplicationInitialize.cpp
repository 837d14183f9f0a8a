// The agent's initialisation: fonts and style, logs and assertions, the
// interface registry, the App units, content, plug-ins and script plug-ins.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AcceleratorController.h"
#include "AgentCore/AgentAssertNotifier.h"
#include "AgentCore/AgentSettings.h"
#include "AgentCore/PluginJsLoader.h"
#include "AgentFrame/AgentForm.h"
#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/CompiledCertificates.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Environment.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GUI/Notifier.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSslCertificate>

namespace Zorv {

using GuiUnits::GuiPropertiesUnit;
using GuiUnits::GuiUnitsTree;
using Localization::ResourceManager;
using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;

namespace {

char const* const MinimizedSwitch = "/minimized";

QSslCertificate DecodeCertificate(char const* base64)
{
    return QSslCertificate(QByteArray::fromBase64(base64), QSsl::Der);
}

// The trust anchors the build compiled in, for script plug-ins and updates.
void ConfigureTrust(Security::SecurityConfiguration& security)
{
    System::CriticalSectionLock const guard(security);
    security.SetSecurityEnabled(true);
    QSslCertificate const customer = DecodeCertificate(CompiledCertificates::CUSTOMER);
    QList<QSslCertificate> trusted;
    for (char const* base64 : CompiledCertificates::TRUSTED)
        trusted << DecodeCertificate(base64);
    security.GetFileSystemConfiguration().SetCustomerCertificate(customer);
    security.GetFileSystemConfiguration().AddTrustedCertificates(trusted);
    security.GetUpdateConfiguration().SetCustomerCertificate(customer);
    security.GetUpdateConfiguration().SetReservedCertificate(DecodeCertificate(CompiledCertificates::RESERVED));
    security.GetUpdateConfiguration().AddTrustedCertificates(trusted);
}

} // namespace

bool AgentApplication::initialize(bool highlightActiveForm, bool skipSecurity)
{
    // Without its skin the agent has no fonts, styles or windows to start with.
    if (GuiExtensionsManager::GetBoundInstance("AgentApplication::initialize") == nullptr)
        return false;
    if (!initializeFont())
    {
        failureNotice_("Can not load fonts");
        return false;
    }
    setStyleSheet(ResourceManager::GetInstance()->AgentStyleSheet());

    System::Assert::isEnabled_ = AgentSettings::IsAssertEnabled();
    notifier_ = GUI::Notifier::Create(this);
    assertNotifier_.reset(new AgentAssertNotifier(notifier_));
    System::Assert::SetNotifier(assertNotifier_.data());

    QDir::setCurrent(System::RuntimePaths::GetInstallDirectory());
    if (arguments().contains(MinimizedSwitch) && !AgentSettings::IsShowTrayIcon())
        return false;

    System::HttpUtils::SetUserAgentVersion("Velanta Internet", QString("VLT") + AgentSettings::BUILD_VERSION);
    System::Logger* log = System::Logger::GetInstance();
    log->SetFilename(System::Environment::GetUserLogsDirectory() + "/VelantaInternet.log");
    log->SetLogEnabled(AgentSettings::IsLogEnabled());
    LOG_INFO("---------------------- Application started ----------------------");

    registerInterfaces(skipSecurity);

    GuiUnitsTree::Root()["App"].AddChildUnit(new GuiPropertiesUnit("Properties"));
    GuiUnitsTree::Root()["App.Update"].AddChildUnit(new GuiPropertiesUnit("Properties"));
    contentDirectory_ = content_.Prepare();

    // Before the plug-ins, so that every form they set up binds the keys.
    acceleratorController_ = new GUI::AcceleratorController(this);

    jsLoader_ = new PluginJsLoader(this);
    plugins_.Load();
    GUI::AgentForm::setActiveFormHighlighted(highlightActiveForm);
    loadJsPlugins();
    bindActions();

    Localization::LANGUAGE const language = ResourceManager::GetInstance()->GetLanguage();
    setFlashPages(language);
    GuiPropertiesUnit* properties = appProperties();
    properties->SetProperty("ContentDirectory", contentDirectory_);
    properties->SetProperty("OsFullName", System::Environment::GetOperatingSystemFullName());
    properties->SetProperty("ComputerManufacturer", System::Environment::GetComputerManufacturer());
    properties->SetProperty("ComputerModel", System::Environment::GetComputerModel());
    setLanguageProperties(language);
    return true;
}

bool AgentApplication::initializeFont()
{
    for (char const* font : {":/Resources/metnlfcr.ttf", ":/Resources/metmlfcr.ttf", ":/Resources/metaboldlfc.ttf"})
    {
        if (QFontDatabase::addApplicationFont(font) < 0)
        {
            LOG_ERROR("AgentApplication: cannot load font " << font);
            return false;
        }
    }
    QFont font(ResourceManager::GetInstance()->ApplicationFontFamilyName());
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::PreferMatch));
    for (char const* className : {"QAbstractButton", "QFrame", "QLineEdit"})
        setFont(font, className);
    return true;
}

void AgentApplication::registerInterfaces(bool skipSecurity)
{
    auto* registry = dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance());
    if (registry == nullptr)
    {
        registry = new InterfaceContainer();
        InterfaceProvider::SetInstance(registry);
    }
    security_.reset(new Security::SecurityConfiguration());
    if (!skipSecurity)
        ConfigureTrust(*security_);
    registry->AddInterface(security_.data());
    network_.reset(new Security::SecureNetworkAccessManager());
    scriptingHost_.reset(new Scripting::ScriptingHost(nullptr, network_.data()));
    registry->AddInterface(scriptingHost_.data());
    registry->AddInterface(static_cast<QNetworkAccessManager*>(network_.data()));
    guiInvoker_.reset(new System::SynchronizeInvoke());
    registry->AddInterface(guiInvoker_.data());
}

void AgentApplication::loadJsPlugins()
{
    for (QString const& folder : PluginJsLoader::ListPluginFolders(contentDirectory_))
        jsLoader_->initPlugin(PluginJsLoader::GetPluginName(folder), folder);
}

void AgentApplication::setFlashPages(Localization::LANGUAGE language)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    if (language == Localization::LANGUAGE_Russian)
        GuiUnits::GuiScriptableUnit::SetFlashHtmlPages(
            resources->FlashRequiredHtml_RU(), resources->FlashDownloadProgressHtml_RU(),
            resources->FlashDownloadCompleteHtml_RU(), resources->FlashDownloadErrorHtml_RU());
    else
        GuiUnits::GuiScriptableUnit::SetFlashHtmlPages(
            resources->FlashRequiredHtml_EN(), resources->FlashDownloadProgressHtml_EN(),
            resources->FlashDownloadCompleteHtml_EN(), resources->FlashDownloadErrorHtml_EN());
}

} // namespace Zorv
