#include "tests/support/ProgramsForNobody.h"

#include "tests/support/ForkedChild.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace Testing {

namespace {

// Only guards against a hang: listing libraries and a child's few checks take
// well under a second, many times that on a loaded machine.
int const HelperMilliseconds = 60000;

// The modes "cmake --install" gives, whatever the umask the build ran under.
mode_t const InstalledProgramMode = 0755;
mode_t const InstalledFileMode = 0644;

// The libraries of the build folder that the program loads, directly or through
// another; false when ldd could not run.
bool ListBuildLibraries(QString const& program, QString const& buildFolder, QStringList* libraries)
{
    QProcess ldd;
    ldd.start("ldd", {program});
    if (!ldd.waitForFinished(HelperMilliseconds) || ldd.exitStatus() != QProcess::NormalExit)
        return false;
    // Lines "libBasis.so => /folder/libBasis.so (0x...)"; a script has none.
    for (QString const& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n'))
    {
        int const arrow = line.indexOf(" => ");
        int const address = line.lastIndexOf(" (");
        if (arrow < 0 || address < arrow)
            continue;
        QFileInfo const library(line.mid(arrow + 4, address - arrow - 4));
        if (library.canonicalPath() == buildFolder && !libraries->contains(library.canonicalFilePath()))
            libraries->append(library.canonicalFilePath());
    }
    return true;
}

// Whether uid 65534 may start the programs and read the libraries where they lie.
bool NobodyReaches(QStringList const& programs, QStringList const& libraries)
{
    // Encoded before the fork: the child only makes system calls.
    std::vector<QByteArray> runnable;
    for (QString const& program : programs)
        runnable.push_back(QFile::encodeName(program));
    std::vector<QByteArray> readable;
    for (QString const& library : libraries)
        readable.push_back(QFile::encodeName(library));
    ForkedChild child([&](ChildChannel&) {
        if (!DropToNobody())
            return 1;
        for (QByteArray const& path : runnable)
        {
            if (::access(path.constData(), X_OK) != 0)
                return 2;
        }
        for (QByteArray const& path : readable)
        {
            if (::access(path.constData(), R_OK) != 0)
                return 3;
        }
        return 0;
    });
    return child.Wait(HelperMilliseconds) == 0;
}

// The suppressions file the leak checker reads, when one is named.
QString LeakSuppressions(QProcessEnvironment const& environment)
{
    QRegularExpressionMatch const named =
        QRegularExpression("(?:^|:)suppressions=([^:]+)").match(environment.value("LSAN_OPTIONS"));
    return named.hasMatch() && QFileInfo(named.captured(1)).isFile() ? named.captured(1) : QString();
}

// The paths the files have in the folder.
QStringList InFolder(QString const& folder, QStringList const& files)
{
    QStringList paths;
    for (QString const& file : files)
        paths << folder + "/" + QFileInfo(file).fileName();
    return paths;
}

// Copies into the folder: the programs with the mode an installation gives
// them and the other files with a library's; false at the first that fails.
bool CopyAsInstalled(QStringList const& programs, QStringList const& others, QString const& folder)
{
    for (QString const& file : programs + others)
    {
        mode_t const mode = programs.contains(file) ? InstalledProgramMode : InstalledFileMode;
        QString const copy = InFolder(folder, {file}).first();
        if (!QFile::copy(file, copy) || ::chmod(QFile::encodeName(copy).constData(), mode) != 0)
            return false;
    }
    return true;
}

} // namespace

QString InstallBuildPrograms(QStringList const& programs, QString const& folder)
{
    QString const buildFolder = QFileInfo(GetBuildBinaryDirectory()).canonicalFilePath();
    QStringList files;
    QStringList libraries;
    for (QString const& program : programs)
    {
        files << GetBuildBinaryDirectory() + "/" + program;
        if (!ListBuildLibraries(files.last(), buildFolder, &libraries))
            return "ldd could not list the libraries of " + files.last();
    }
    return CopyAsInstalled(files, libraries, folder) ? QString() : "cannot copy the programs into " + folder;
}

ProgramsForNobody::ProgramsForNobody(QStringList const& programs) : folder_(GetBuildBinaryDirectory())
{
    QString const buildFolder = QFileInfo(folder_).canonicalFilePath();
    QStringList paths;
    QStringList libraries;
    for (QString const& program : programs)
    {
        paths << folder_ + "/" + program;
        if (!ListBuildLibraries(paths.last(), buildFolder, &libraries))
        {
            problem_ = "ldd could not list the libraries of " + paths.last();
            return;
        }
    }
    if (NobodyReaches(paths, libraries))
        return;

    QByteArray pattern = QFile::encodeName(QDir::tempPath() + "/velanta-nobody.XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        problem_ = "uid 65534 cannot reach " + folder_ + ", and no folder for a copy can be made in " + QDir::tempPath();
        return;
    }
    copyFolder_ = QFile::decodeName(pattern);
    if (::chmod(pattern.constData(), 0755) != 0)
    {
        problem_ = "cannot open " + copyFolder_ + " to uid 65534";
        return;
    }
    suppressions_ = LeakSuppressions(QProcessEnvironment::systemEnvironment());
    QStringList const extras = suppressions_.isEmpty() ? QStringList() : QStringList{suppressions_};
    if (!CopyAsInstalled(paths, libraries + extras, copyFolder_))
    {
        problem_ = "cannot copy the programs to " + copyFolder_;
        return;
    }
    if (!NobodyReaches(InFolder(copyFolder_, paths), InFolder(copyFolder_, libraries)))
    {
        problem_ = "uid 65534 can reach neither " + folder_ + " nor a copy in " + QDir::tempPath();
        return;
    }
    folder_ = copyFolder_;
}

QProcessEnvironment ProgramsForNobody::GetEnvironment(QProcessEnvironment environment) const
{
    if (folder_ == copyFolder_ && !suppressions_.isEmpty())
    {
        QString const options = environment.value("LSAN_OPTIONS");
        environment.insert("LSAN_OPTIONS",
                           QString(options).replace(suppressions_, InFolder(copyFolder_, {suppressions_}).first()));
    }
    return environment;
}

ProgramsForNobody::~ProgramsForNobody()
{
    if (!copyFolder_.isEmpty())
        QDir(copyFolder_).removeRecursively();
}

} // namespace Testing
} // namespace Zorv
