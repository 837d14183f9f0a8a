/*
 * Points PATH at a folder with a small shell script that appends its arguments to a record file,
 * and reads that file back as the list of calls. PATH belongs to the whole process, so objects
 * that overlap must end in reverse order for each to restore the right value.
 */
#include "tests/support/RecordingProgram.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Zorv {
namespace Testing {

namespace {

QString RecordPath(QString const& folder)
{
    return folder + "/record";
}

} // namespace

RecordingProgram::RecordingProgram(QString const& name, int exitCode) : previousPath_(qgetenv("PATH"))
{
    QTemporaryDir folder(System::RuntimePaths::GetRoot() + "/bin-XXXXXX");
    // The folder must outlive this local object; the destructor removes it.
    folder.setAutoRemove(false);
    folder_ = folder.path();
    if (!name.isEmpty())
    {
        QString const program = folder_ + "/" + name;
        // The shell's own built-ins only: PATH leads nowhere else.
        WriteTestFile(program, ("#!/bin/sh\necho \"$*\" >>'" + RecordPath(folder_) + "'\nexit " +
                                QString::number(exitCode) + "\n")
                                   .toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder_) + ":" + previousPath_);
    }
    else
    {
        qputenv("PATH", QFile::encodeName(folder_));
    }
}

RecordingProgram::~RecordingProgram()
{
    qputenv("PATH", previousPath_);
    QDir(folder_).removeRecursively();
}

QStringList RecordingProgram::GetCalls() const
{
    QFile record(RecordPath(folder_));
    // The script creates the record at its first start, so no file means no calls.
    if (!record.open(QIODevice::ReadOnly))
        return {};
    // A start without arguments is an empty line; only the last line end is no start.
    QStringList calls = QString::fromUtf8(record.readAll()).split('\n');
    // After a single start with "a b" the split gives "a b" and an empty piece, which leaves one
    // call.
    calls.removeLast();
    return calls;
}

bool RecordingProgram::WaitForCalls(int count) const
{
    return RunUntil([this, count] { return GetCalls().size() >= count; });
}

} // namespace Testing
} // namespace Zorv
