#include "Basis/System/Version.h"

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Zorv {
namespace System {

using Communication::ProtocolMessage;

namespace {

QString TextFromNumbers(int major, int minor, int build, int revision)
{
    QStringList parts{QString::number(major), QString::number(minor)};
    if (revision != -1)
        parts << QString::number(build) << QString::number(revision);
    else if (build != -1)
        parts << QString::number(build);
    return parts.join('.');
}

int Compare(int a, int b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

Version::Version() : major_(0), minor_(0), build_(-1), revision_(-1), text_("0.0")
{
}

Version::Version(QString const& text) : major_(0), minor_(0), build_(-1), revision_(-1), text_(text)
{
    // Only the first four parts are read: a text of a million dots is no list of a million parts.
    int* const fields[] = {&major_, &minor_, &build_, &revision_};
    for (int i = 0, from = 0; i < 4 && from <= text.size(); ++i)
    {
        int const dot = text.indexOf('.', from);
        int const end = dot < 0 ? text.size() : dot;
        *fields[i] = text.midRef(from, end - from).toInt();
        from = end + 1;
    }
}

Version::Version(int major, int minor, int build, int revision)
    : major_(major), minor_(minor), build_(build), revision_(revision),
      text_(TextFromNumbers(major, minor, build, revision))
{
}

int Version::CompareTo(Version const& other) const
{
    if (int const c = Compare(major_, other.major_))
        return c;
    if (int const c = Compare(minor_, other.minor_))
        return c;
    if (int const c = Compare(build_, other.build_))
        return c;
    return Compare(revision_, other.revision_);
}

Version Version::RetrieveApplicationVersion(QString const& path)
{
    QFileInfo const info(path);
    QString const folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QFile file(folder + "/VERSION");
    if (!info.exists() || !file.open(QIODevice::ReadOnly))
        return Version();
    QString const text = QString::fromUtf8(file.readLine(256)).trimmed();
    return text.isEmpty() ? Version() : Version(text);
}

Version Version::RetrieveCurrentApplicationVersion()
{
    return RetrieveApplicationVersion(RuntimePaths::GetInstallDirectory());
}

ProtocolMessage& operator<<(ProtocolMessage& message, Version const& value)
{
    return message << value.GetMajor() << value.GetMinor() << value.GetBuild() << value.GetRevision();
}

ProtocolMessage& operator>>(ProtocolMessage& message, Version& value)
{
    int major = 0, minor = 0, build = 0, revision = 0;
    message >> major >> minor >> build >> revision;
    value = Version(major, minor, build, revision);
    return message;
}

} // namespace System
} // namespace Zorv
