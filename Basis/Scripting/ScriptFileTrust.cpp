#include "Basis/Scripting/ScriptFileTrust.h"

#include "Basis/System/Logger.h"

#include <QFileInfo>

namespace Zorv {
namespace Scripting {

bool ScriptFileTrust::IsTrustedScriptUrl(QUrl const& url)
{
    if (!url.isLocalFile())
    {
        LOG_ERROR("ScriptFileTrust: Refused to run a script that is not a local file: " << url.toString());
        return false;
    }
    // Signed-content checking of the file itself is not available in this build yet.
    return QFileInfo(url.toLocalFile()).isFile();
}

} // namespace Scripting
} // namespace Zorv
