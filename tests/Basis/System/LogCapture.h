#pragma once

#include "Basis/System/Logger.h"
#include "tests/support/TestRoot.h"

#include <QFile>

namespace Zorv {
namespace Testing {

// Sends the process log to a fresh file for the lifetime of the object.
class LogCapture
{
public:
    LogCapture() : path_(root_.GetPath() + "/test.log")
    {
        System::Logger::GetInstance()->SetFilename(path_);
        System::Logger::GetInstance()->SetLogEnabled(true);
    }
    ~LogCapture() { System::Logger::GetInstance()->SetLogEnabled(false); }

    QString Read() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    TestRoot root_;
    QString path_;
};

} // namespace Testing
} // namespace Zorv
