#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace Zorv {
namespace Support {

// The private folder of an agent's report runs: "report-XXXXXX" under the
// user data folder, 0700, removed with everything in it when this object
// goes. For its whole life the folder's "in-use" file is held under an flock,
// so that a later start can tell a crashed agent's leftovers from the folders
// of the user's other agents that still run, and remove only the former.
class ReportFolder
{
public:
    // Removes the leftovers under base, then makes the folder; null, with a
    // WARN line, when it cannot be made.
    static std::unique_ptr<ReportFolder> Make(QString const& base);
    ~ReportFolder();
    ReportFolder(ReportFolder const&) = delete;
    ReportFolder& operator=(ReportFolder const&) = delete;

    QString GetPath() const { return folder_.path(); }

    // Removes each "report-*" folder under base whose "in-use" file no
    // process holds. One without that file (still being made, or made by an
    // agent that held no lock) may be in use and stays.
    static void RemoveLeftovers(QString const& base);

private:
    explicit ReportFolder(QString const& base);
    void HoldInUseLock();

    QTemporaryDir folder_;
    int inUseFd_ = -1;
};

} // namespace Support
} // namespace Zorv
