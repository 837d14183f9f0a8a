#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// A private folder (0700) for one pppd run: its options, the chat script and the
// notification socket. Files are created 0600, never through an existing name;
// everything goes with the object.
class PppdRunFolder
{
public:
    PppdRunFolder() = default;
    ~PppdRunFolder();
    PppdRunFolder(PppdRunFolder const&) = delete;
    PppdRunFolder& operator=(PppdRunFolder const&) = delete;

    // A new folder inside the parent, which is created when missing. False (logged) on failure.
    bool Create(QString const& parent);
    QString GetPath() const { return path_; }
    QString FilePath(QString const& name) const { return path_ + "/" + name; }
    bool WriteSecretFile(QString const& name, QByteArray const& content);
    void Remove();

private:
    QString path_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
