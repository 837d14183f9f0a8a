// The actions file: read from the bytes its signature covers, never from the
// path again, and turned into actions sorted by id.
#include "FixAssist/Support/TroubleshootManager.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/ContentItems.h"
#include "Basis/System/Logger.h"
#include "FixAssist/Support/TroubleshootCmdAction.h"
#include "FixAssist/Support/TroubleshootUpdateSamsungAction.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

namespace Zorv {
namespace Support {

namespace {

QByteArray const BYTE_ORDER_MARK("\xEF\xBB\xBF");

} // namespace

void TroubleshootManager::LoadActions()
{
    QString const path = dataFolder_ + "/" + System::ContentItems::FIX_ASSIST_ACTIONS;
    if (!QFileInfo::exists(path))
    {
        LOG_ERROR("Configuration file '" << path << "' does not exist");
        return;
    }
    if (auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>())
    {
        System::CriticalSectionLock guard(*security);
        if (security->IsSecurityEnabled())
            security->GetFileSystemConfiguration().RegisterVerifiableDirectory(dataFolder_);
    }
    Security::SecureFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        LOG_ERROR("Can not open file '" << path << "'");
        return;
    }
    QByteArray text = file.readAll();
    file.close();
    if (text.startsWith(BYTE_ORDER_MARK))
        text.remove(0, BYTE_ORDER_MARK.size());

    // The INI reader takes a file: a private copy (0600) of the checked bytes.
    QTemporaryFile copy(QDir(QDir::tempPath()).absoluteFilePath("actionstmp.XXXXXX.ini"));
    if (!copy.open())
    {
        LOG_ERROR("Can not create temporary file '" << copy.fileName() << "'");
        return;
    }
    if (copy.write(text) != text.size() || !copy.flush())
    {
        LOG_ERROR("Can not write temporary file '" << copy.fileName() << "': " << copy.errorString());
        return;
    }
    ReadActions(copy.fileName());
}

void TroubleshootManager::ReadActions(QString const& iniPath)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.sync();
    QStringList const groups = settings.childGroups();
    actions_->reserve(actions_->size() + groups.size());
    for (QString const& group : groups)
    {
        settings.beginGroup(group);
        QString const type = settings.value("type").toString();
        TroubleshootAction* action = nullptr;
        if (type == "cmd")
            action = new TroubleshootCmdAction(dataFolder_, language_, helper_);
        else if (type == "update_samsung_firmware")
            action = new TroubleshootUpdateSamsungAction(dataFolder_, language_);
        if (action != nullptr && !action->Initialize(settings))
        {
            LOG_ERROR("Invalid settings group '" << group << "'");
            delete action;
        }
        else if (action != nullptr)
        {
            actions_->append(action);
        }
        settings.endGroup();
    }
    std::stable_sort(actions_->begin(), actions_->end(),
                     [](TroubleshootAction* left, TroubleshootAction* right) { return left->GetId() < right->GetId(); });
}

} // namespace Support
} // namespace Zorv
