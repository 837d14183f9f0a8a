#include "tools/ToolSupport/StartOptions.h"

#include <QFile>
#include <grp.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

bool BecomeUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

} // namespace

StartOptions::StartOptions()
    : uid_("uid", "Listen as this user (the program must start as root).", "uid"),
      script_("script", "Commands run after each answered handshake.", "file")
{
}

void StartOptions::AddTo(QCommandLineParser& parser) const
{
    parser.addOptions({uid_, script_});
}

bool StartOptions::Apply(QCommandLineParser const& parser, QTextStream& out, QStringList* script) const
{
    if (parser.isSet(uid_) && !BecomeUser(parser.value(uid_).toUInt()))
    {
        out << "FAILED: cannot become uid " << parser.value(uid_) << '\n';
        return false;
    }
    if (!parser.isSet(script_))
        return true;
    QFile file(parser.value(script_));
    if (!file.open(QIODevice::ReadOnly))
    {
        out << "FAILED: cannot read " << file.fileName() << '\n';
        return false;
    }
    *script = QString::fromUtf8(file.readAll()).split('\n');
    return true;
}

} // namespace Testing
} // namespace Zorv
