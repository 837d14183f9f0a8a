#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace Zorv {
namespace System {

// Programs the agent starts on the user's desktop and leaves to the user (a
// browser, an editor, the network settings, the troubleshooter): started
// detached, with an argument list and no shell, found on the search path
// unless given with a folder. One that cannot start is logged as an ERROR
// that names it, and the caller learns it.
class DesktopLaunch
{
public:
    DesktopLaunch() = delete;

    static bool Start(QString const& program, QStringList const& arguments);
    // The web address or local file with the desktop's own handler; an opener
    // that fails later is logged with its exit code, never with the address.
    static bool OpenUrl(QUrl const& url);
    // A file of the user's own (a report): when no opener shows it, the log
    // line says where the file is, so that the user can open it by hand.
    static bool OpenFile(QString const& path);
};

} // namespace System
} // namespace Zorv
