#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// Built programs that the unprivileged user 65534 can start. The build may lie
// below a folder that user cannot enter (a clone in a 0700 temporary folder):
// then the programs and the build's libraries they load are copied to a folder
// of their own that the user can reach, with the modes an installation gives
// them, removed again with this object.
class ProgramsForNobody
{
public:
    // Programs by their names in the build's binary folder.
    explicit ProgramsForNobody(QStringList const& programs);
    ~ProgramsForNobody();
    ProgramsForNobody(ProgramsForNobody const&) = delete;
    ProgramsForNobody& operator=(ProgramsForNobody const&) = delete;

    // False when no reachable folder could be made; the problem says why, for the test's skip.
    bool IsReady() const { return problem_.isEmpty(); }
    QString const& GetProblem() const { return problem_; }
    // Where the user starts the program from.
    QString GetPath(QString const& program) const { return folder_ + "/" + program; }
    // The environment to start them with: the leak checker's suppressions, which
    // lie in the checkout too, are read from the copy.
    QProcessEnvironment GetEnvironment(QProcessEnvironment environment) const;

private:
    QString folder_;
    QString copyFolder_;
    QString suppressions_;
    QString problem_;
};

// Copies built programs, by their names in the build's binary folder, and the
// build's libraries they load into the folder, as an installation of their
// own: with the modes an installation gives them, whatever the build's, and
// files of their own that a test may replace as a package upgrade would.
// Empty when done, else what went wrong.
QString InstallBuildPrograms(QStringList const& programs, QString const& folder);

} // namespace Testing
} // namespace Zorv
