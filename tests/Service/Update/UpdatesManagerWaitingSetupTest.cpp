#include "Service/Update/Private/WaitingSetup.h"
#include "tests/Service/Update/UpdatesManagerFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace UpdatesManagerWaitingSetupTesting {

using namespace UpdatesManagerTesting;
using Zorv::Update::Private::WaitingSetup;

QString const EntryAction = "./pkg/setup.run";
QString const ReadyToInstall = "ProcessUpdateResult(UPDATE_RESULT_UpdateReadyToInstall)";
QString const Checking = "ProcessUpdateResult(UPDATE_RESULT_CheckingUpdate)";
QString const Canceled = "ProcessUpdateResult(UPDATE_RESULT_Canceled)";
QString const ReadLine = "UpdatesManager: The waiting setup's files are read";

QByteArray Call(QString const& name)
{
    return AgentPipeCall(RemoteInvoker::OneWayCall, name);
}

// The manager with silent updates on, and a setup left waiting by hand with
// a set in the form written before the files' looks were recorded.
class UpdatesManagerWaitingSetupTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        StartManager();
    }

    void TearDown() override
    {
        WaitingSetup::SetChangeTimeMargin(WaitingSetup::CHANGE_TIME_MARGIN_NS);
        UpdatesManagerFixture::TearDown();
    }

    // The files by their paths below the download folder with their md5s.
    static QJsonArray EarlierSet(QMap<QString, QString> const& files)
    {
        QJsonArray listed;
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            listed.append(QJsonArray{file.key(), file.value()});
        Zorv::ServiceSettings::SetSilentUpdate(true);
        Zorv::ServiceSettings::SetUpdateFileSet(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"setup", EntryAction}, {"files", listed}}).toJson(QJsonDocument::Compact)));
        Zorv::ServiceSettings::SetUpdateFileName(EntryAction);
        return listed;
    }

    static QJsonObject RecordedSet()
    {
        return QJsonDocument::fromJson(Zorv::ServiceSettings::GetUpdateFileSet().toUtf8()).object();
    }

    int LogCount(QString const& text) const { return log_.ReadAll().count(text); }
};

// The set's files are read on the queue, off the manager's lock: another
// agent's handshake is answered while the asking agent still waits for the
// answer, which a cancel then ends with the reads.
TEST_F(UpdatesManagerWaitingSetupTest, AnotherAgentsHandshakeIsAnsweredWhileTheSetIsRead)
{
    RawPipePeer& asking = Connect(7);
    // Read whole, a sparse file this large takes far longer than the calls below; it takes no room.
    QString const large = Downloaded("pkg/large.bin");
    ASSERT_TRUE(Testing::WriteTestFile(large, ""));
    ASSERT_TRUE(QFile::resize(large, 16LL * 1024 * 1024 * 1024));
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/setup.run"), "#!/bin/sh\n"));
    EarlierSet({{"pkg/setup.run", Md5Of("#!/bin/sh\n")}, {"pkg/large.bin", Md5Of("")}});
    Heard(asking);

    asking.SendFrame(Call("CheckForUpdate"));
    ASSERT_TRUE(WaitForLogLine(ReadLine));
    QList<AgentPipeFrame> handshake;
    ConnectHearing(8, &handshake);
    EXPECT_EQ(Heard(asking), QStringList());
    asking.SendFrame(Call("CancelUpdateOperation"));
    EXPECT_EQ(NextHeard(asking), Canceled);
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), EntryAction);
    QFile::remove(large);
}

// A set recorded before its files' looks were is read once, off the pipes,
// and keeps its entries as an earlier version reads them; later requests
// are answered from what the files show, until a file shows another look:
// read again, the set stays whole for the same bytes and breaks for others.
TEST_F(UpdatesManagerWaitingSetupTest, ASetIsReadAgainOnlyWhenAFileMayHaveChanged)
{
    // Nothing changes the test's files while they are read.
    WaitingSetup::SetChangeTimeMargin(0);
    RawPipePeer& agent = Connect(7);
    QByteArray const setup = "#!/bin/sh\n";
    QByteArray const second = "the second file of the setup";
    QString const secondFile = Downloaded("pkg/extra.bin");
    ASSERT_TRUE(Testing::WriteTestFile(Downloaded("pkg/setup.run"), setup));
    ASSERT_TRUE(Testing::WriteTestFile(secondFile, second));
    QJsonArray const entries = EarlierSet({{"pkg/setup.run", Md5Of(setup)}, {"pkg/extra.bin", Md5Of(second)}});
    enum Change
    {
        None,
        ReplacedByRename,
        RewrittenLonger,
    };
    struct Step
    {
        char const* name;
        Change change;
        QString answer;
        int reads;
    } const steps[] = {
        {"recorded before the looks", None, ReadyToInstall, 1},
        {"as the files showed", None, ReadyToInstall, 1},
        {"replaced by a rename with the same bytes", ReplacedByRename, ReadyToInstall, 2},
        {"as the new file showed", None, ReadyToInstall, 2},
        {"rewritten in place", RewrittenLonger, Checking, 3},
    };
    for (Step const& step : steps)
    {
        if (step.change == ReplacedByRename)
        {
            ASSERT_TRUE(Testing::WriteTestFile(secondFile + ".new", second)) << step.name;
            ASSERT_EQ(::rename(QFile::encodeName(secondFile + ".new"), QFile::encodeName(secondFile)), 0);
        }
        if (step.change == RewrittenLonger)
        {
            ASSERT_TRUE(Testing::WriteTestFile(secondFile, second + "!")) << step.name;
        }
        Heard(agent);

        agent.SendFrame(Call("CheckForUpdate"));
        EXPECT_EQ(NextHeard(agent), step.answer) << step.name << "\n" << log_.ReadAll().right(5000).toStdString();
        manager().WaitForQueueDrained();
        EXPECT_EQ(LogCount(ReadLine), step.reads) << step.name;
        if (step.answer != ReadyToInstall)
            break;
        EXPECT_EQ(RecordedSet().value("files").toArray(), entries) << step.name;
        EXPECT_EQ(RecordedSet().value("seen").toArray().size(), entries.size()) << step.name;
        agent.SendFrame(Call("CancelUpdateOperation"));
        EXPECT_EQ(NextHeard(agent), "SetLastCheckUpdateAvailable(set)") << step.name;
        EXPECT_EQ(NextHeard(agent), Canceled) << step.name;
        manager().WaitForQueueDrained();
    }
    EXPECT_TRUE(log_.ReadAll().contains(secondFile + " no longer holds what the waiting setup was verified with"));
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), QString());
}

// The set holds the setup's signed files: a silent download with more
// regular content items beside its setup than a set keeps files is offered.
TEST_F(UpdatesManagerWaitingSetupTest, ASilentDownloadWithManyContentItemsIsOffered)
{
    QString items;
    for (int i = 0; i < WaitingSetup::MAX_FILES; ++i)
    {
        QString const path = QString("content/item%1.zip").arg(i);
        QByteArray const bytes = path.toUtf8();
        Publish(path, bytes);
        items += ItemXml("Content", QString("item%1").arg(i), "1", Md5Of(bytes), "<Path>" + path + "</Path>");
    }
    OfferRegular(EntryAction, items);

    RunAutomatic();
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), EntryAction) << log_.ReadAll().right(3000).toStdString();
    EXPECT_EQ(WaitingSetup::Files().keys(), QStringList({Downloaded("pkg/setup.run")}));
}

} // namespace UpdatesManagerWaitingSetupTesting
