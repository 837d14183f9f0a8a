#pragma once

#include <QString>
#include <QUrl>

namespace Zorv {
namespace Scripting {

// The one place that decides which script files a host may run: only local
// files ("file:" URLs) that pass the file trust check.
class ScriptFileTrust
{
public:
    static bool IsTrustedScriptUrl(QUrl const& url);
};

} // namespace Scripting
} // namespace Zorv
