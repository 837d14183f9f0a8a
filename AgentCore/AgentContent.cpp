#include "AgentCore/AgentContent.h"

#include "AgentCore/AgentSettings.h"
#include "Basis/System/ContentDirectory.h"

namespace Zorv {

using System::ContentDirectory;

QString AgentContent::Prepare()
{
    return ContentDirectory::MarkUse(AgentSettings::GetInstallLocation(), "Agent", &usageMark_);
}

void AgentContent::Clean()
{
    ContentDirectory::UnmarkUse(usageMark_);
}

} // namespace Zorv
