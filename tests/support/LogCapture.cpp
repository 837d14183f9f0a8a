#include "tests/support/LogCapture.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <atomic>

namespace Zorv {
namespace Testing {

using System::Logger;

LogCapture::LogCapture(int maxSize)
{
    static std::atomic<int> counter{0};
    path_ = System::RuntimePaths::GetGlobalLogsDirectory() + "/capture" + QString::number(++counter) + ".log";
    // Forked children of one test count from the same number: one's capture
    // must not show an earlier sibling's lines.
    QFile::remove(path_);
    Logger* logger = Logger::GetInstance();
    previousFile_ = logger->GetFilename();
    previousEnabled_ = logger->IsLogEnabled();
    logger->SetFilename(path_);
    logger->SetMaxSize(maxSize);
    logger->SetLogEnabled(true);
}

LogCapture::~LogCapture()
{
    Logger* logger = Logger::GetInstance();
    logger->SetLogEnabled(previousEnabled_);
    logger->SetFilename(previousFile_);
    logger->SetMaxSize(2147483647);
}

QString LogCapture::ReadAll() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace Testing
} // namespace Zorv
