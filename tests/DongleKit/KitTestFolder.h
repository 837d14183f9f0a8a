#pragma once

#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/Public/KitClock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace Zorv {
namespace Testing {

// The kit's folder for a unit test that links the kit in: config.ini there
// with this content, every kit wait a hundred times shorter.
class KitTestFolder
{
public:
    explicit KitTestFolder(QByteArray const& configuration)
        : path_(qEnvironmentVariable("VELANTA_ROOT") + "/DongleKitPack/")
    {
        QDir().mkpath(path_);
        QFile file(path_ + "config.ini");
        if (file.open(QIODevice::WriteOnly))
            file.write(configuration);
        DongleKit::ConfigFile::SetKitFolderForTests(path_.toStdString());
        DongleKit::KitClock::SetSpeedUp(100);
    }

    ~KitTestFolder()
    {
        DongleKit::ConfigFile::SetKitFolderForTests(std::string());
        DongleKit::KitClock::SetSpeedUp(1);
    }

    QString const& GetPath() const { return path_; }

private:
    QString path_;
};

} // namespace Testing
} // namespace Zorv
