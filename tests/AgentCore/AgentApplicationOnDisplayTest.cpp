/*
 * Puts text on the clipboard through a running agent and checks what a separate process then reads
 * there. A helper program does the reading and prints what it found, and its standard output
 * becomes the value compared. A local event loop runs for as long as the helper does, because the
 * agent has to answer its request from that loop.
 */
#include "tests/AgentCore/AgentApplicationFixture.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

using OnDisplayAgentApplicationTest = Zorv::Testing::AgentApplicationFixture;

// What another program reads from the clipboard; the agent answers its request
// from the event loop meanwhile.
QString ReadClipboardFromAnotherProgram()
{
    QProcess reader;
    QEventLoop loop;
    // The loop ends when the reader finishes, when it reports an error, or after 30 seconds. In
    // the last case a hung reader is still running and fails the state check below.
    QObject::connect(&reader, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    reader.start(Zorv::Testing::GetBuildBinaryDirectory() + "/ClipboardReader", QStringList());
    loop.exec();
    EXPECT_EQ(reader.state(), QProcess::NotRunning);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

TEST_F(OnDisplayAgentApplicationTest, ClipboardTextReachesOtherPrograms)
{
    MakeApplication();
    ASSERT_TRUE(application_->initialize(false, true));

    application_->clipboardSetText("+7 900 000-00-00");
    EXPECT_EQ(ReadClipboardFromAnotherProgram(), "+7 900 000-00-00");
    application_->clipboardClear();
    EXPECT_EQ(ReadClipboardFromAnotherProgram(), "");
}

} // namespace
