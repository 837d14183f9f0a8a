#pragma once

#include <QString>
#include <functional>

namespace Zorv {
namespace Testing {

// A network namespace beside the test's own, for the far end of a link: a
// fake of the outside world started there (ToolProcess) is reached over that
// link, never over the loopback, so the link's counters really move. It ends
// with this object and the processes started in it; the links moved there
// (PrivateNetwork::MoveLink) end with it.
class ChildNetwork
{
public:
    ChildNetwork();
    ~ChildNetwork();
    ChildNetwork(ChildNetwork const&) = delete;
    ChildNetwork& operator=(ChildNetwork const&) = delete;

    // False with the reason when this process may not make one.
    bool IsMade(QString& reason) const;
    // The namespace's open file, for setns and for moving links; -1 when not made.
    int GetFile() const { return file_; }

    // Runs the step on a thread of this process that has entered the namespace,
    // so that the caller's own network never changes; false when it could not
    // enter or the step failed.
    bool Run(std::function<bool()> const& step) const;

private:
    int file_ = -1;
    QString reason_;
};

} // namespace Testing
} // namespace Zorv
