// The content directory FixAssist reads, its usage mark, and the trust check
// of its "FixAssistData" folder.
#include "FixAssist/Support/TroubleshootManager.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Assert.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/ContentItems.h"

#include <QDir>

namespace Zorv {
namespace Support {

using System::ContentDirectory;

void TroubleshootManager::PrepareContent()
{
    contentDir_ = ContentDirectory::MarkUse(installLocation_, "FixAssist", &usageMarkPath_);
    dataFolder_ = contentDir_ + "/" + System::ContentItems::FIX_ASSIST_DATA;
}

void TroubleshootManager::CleanContent()
{
    ContentDirectory::UnmarkUse(usageMarkPath_);
    usageMarkPath_.clear();
}

bool TroubleshootManager::VerifyContentDir()
{
    QString const& folder = dataFolder_;
    auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>();
    if (security == nullptr)
        return false;
    System::CriticalSectionLock guard(*security);
    if (!security->IsSecurityEnabled() || security->GetFileSystemConfiguration().IsTrustedDirectory(folder))
        return true;
    ALARM_TEXT("Directory is non-trusted: " + QDir::toNativeSeparators(folder));
    return false;
}

} // namespace Support
} // namespace Zorv
