#pragma once

#include <QString>

#include <functional>

namespace Zorv {
namespace Update {
namespace Private {

// The start's clean-up of content directories and usage folders; the caller
// holds the content lock. Programs mark their use without that lock, so a
// directory goes only once it has left its name and still no live mark keeps
// it. What a user planted in a usage folder goes too, and so do the marks of
// ended processes. Every removal asks isStopped between entries: a stop ends
// the clean-up at once, and what is left goes at a later start; so does what
// is left once one start's share of entries is done.
class ContentCleanUp
{
public:
    // Users may fill the usage folders without end: one start goes through
    // at most this many entries, about a second of removals on a busy disk,
    // so that the content lock and the update queue are not held longer.
    static constexpr int MAXIMUM_ENTRIES_PER_START = 100000;

    explicit ContentCleanUp(std::function<bool()> isStopped);

    void Run();

    // What a stopped removal leaves beside the content directories.
    static QString const ASIDE_PREFIX;

private:
    // Asked before each entry; counts it against the start's share.
    bool IsStopped();
    // Moves the unmarked directory aside, checks the marks once more and
    // deletes it, or puts it back when a program marked it meanwhile.
    void DeleteOutdated(QString const& path);
    // Deletes what stopped removals left aside.
    void DeleteAside();
    // Keeps the marks of running processes in the folder; anything else goes.
    void Sweep(QString const& usageDirectory);
    // The folder with all it holds, logged under the name shown; what resists
    // or the stop leaves stays.
    void Delete(QString const& path, char const* kind, QString const& shown);

    std::function<bool()> isStopped_;
    int entries_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
