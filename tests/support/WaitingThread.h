#pragma once

#include "tests/support/ForkedChild.h"
#include "tests/support/TestFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace Testing {

// A thread of this process that waits until the object goes: its id names
// no process, yet /proc and kill() answer for it.
class WaitingThread
{
public:
    WaitingThread()
        : thread_([this] {
              id_.set_value(gettid());
              release_.get_future().wait();
          })
    {
    }
    ~WaitingThread()
    {
        release_.set_value();
        thread_.join();
    }
    WaitingThread(WaitingThread const&) = delete;
    WaitingThread& operator=(WaitingThread const&) = delete;
    pid_t GetId() const { return idValue_.get(); }

private:
    std::promise<pid_t> id_;
    std::shared_future<pid_t> idValue_ = id_.get_future().share();
    std::promise<void> release_;
    std::thread thread_;
};

// A forked child's body: as uid 65534 with that many threads beside its
// first, writes an empty "Agent_<id>" and "FixAssist_<id>" for each id of
// its threads into each folder, says 'S' ('F' when a file could not be
// made) and waits until the test closes its input.
inline int MarkEachThreadAsNobody(ChildChannel& channel, QStringList const& folders, int threads)
{
    if (!DropToNobody())
        return 2;
    std::vector<std::unique_ptr<WaitingThread>> waiting;
    QList<pid_t> ids = {::getpid()};
    for (int i = 0; i < threads; ++i)
    {
        waiting.push_back(std::make_unique<WaitingThread>());
        ids << waiting.back()->GetId();
    }
    bool made = true;
    for (QString const& folder : folders)
    {
        for (pid_t const id : ids)
        {
            for (char const* program : {"Agent_", "FixAssist_"})
                made = made && WriteTestFile(folder + "/" + program + QString::number(id), "");
        }
    }
    channel.Send(made ? 'S' : 'F');
    channel.Receive(120000);
    return 0;
}

} // namespace Testing
} // namespace Zorv
