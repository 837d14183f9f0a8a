// Replays a fuzz target's kept inputs in the test build: every file of every
// folder given (a missing folder holds nothing yet), one call per file. A
// fault shows as a sanitizer report naming the input, printed just before it.
#include "Basis/System/HelpRequest.h"
#include "tests/support/ScriptEngineSetUp.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size);

namespace {

bool Replay(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QByteArray const bytes = file.readAll();
    std::fprintf(stderr, "input %s (%d bytes)\n", qPrintable(path), static_cast<int>(bytes.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<uint8_t const*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    return true;
}

// Each target's replay is its own program: the usage names the one that runs.
std::string Usage()
{
    return std::string("usage: ") + program_invocation_short_name +
           " FOLDER...\n"
           "Runs the fuzz target once on every file of each FOLDER (one that is missing holds\n"
           "nothing yet), naming each on standard error; a fault shows as a sanitizer report.\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequestAnywhere(argc, argv, Usage().c_str()))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    Zorv::Testing::TestRoot root;
    Zorv::Testing::SetUpScriptEngines(argv[0]);
    int replayed = 0;
    bool readable = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--") == 0)
            continue;
        QString const folder = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo(folder).isDir())
            continue;
        for (QFileInfo const& entry : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        {
            readable = Replay(entry.filePath()) && readable;
            ++replayed;
        }
    }
    std::fprintf(stderr, "replayed %d inputs\n", replayed);
    return readable ? 0 : 1;
}
