#pragma once

// tools/FakeOperatorServer, built beside the benchmark, serving an update folder.
#include "bench/BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>

namespace Zorv {
namespace Bench {

// The application, the private root and the server's folder in it, with its "VLT".
inline QString PrepareUpdateFolder(char const* programName)
{
    EnsureApplication(programName);
    EnsureRoot();
    QString const folder = QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/update-server";
    QDir().mkpath(folder + "/VLT");
    return folder;
}

// Starts the server on the folder; its base URL, empty when it did not start.
// The request lines it prints after are not read.
inline QString StartOperatorServer(QProcess& process, QString const& updateFolder)
{
    process.start(QCoreApplication::applicationDirPath() + "/FakeOperatorServer", {"--update-folder", updateFolder});
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(30000))
        output += process.readLine();
    process.setStandardOutputFile(QProcess::nullDevice());
    return QString::fromUtf8(output).section("listening on ", 1).trimmed();
}

} // namespace Bench
} // namespace Zorv
