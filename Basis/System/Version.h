#pragma once

#include <QString>

namespace Zorv {
namespace Communication {
class ProtocolMessage;
}
namespace System {

// Four-part version; build and revision are -1 when missing.
class Version
{
public:
    Version();
    explicit Version(QString const& text);
    Version(int major, int minor, int build, int revision);

    int GetMajor() const { return major_; }
    int GetMinor() const { return minor_; }
    int GetBuild() const { return build_; }
    int GetRevision() const { return revision_; }

    int CompareTo(Version const& other) const;
    QString const& ToString() const { return text_; }

    bool operator==(Version const& other) const { return CompareTo(other) == 0; }
    bool operator!=(Version const& other) const { return CompareTo(other) != 0; }
    bool operator<(Version const& other) const { return CompareTo(other) < 0; }
    bool operator>(Version const& other) const { return CompareTo(other) > 0; }

    // An application is a program file or its installation folder; its version is
    // the text in the file "VERSION" of that folder.
    static Version RetrieveApplicationVersion(QString const& path);
    static Version RetrieveCurrentApplicationVersion();

private:
    int major_;
    int minor_;
    int build_;
    int revision_;
    QString text_;
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, Version const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, Version& value);

} // namespace System
} // namespace Zorv
