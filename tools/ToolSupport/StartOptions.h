#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace Zorv {
namespace Testing {

// The options "--uid" (listen as another user; the program starts as root) and
// "--script" (commands run after each handshake) of the fakes listening on a pipe.
class StartOptions
{
public:
    StartOptions();
    void AddTo(QCommandLineParser& parser) const;
    // Switches the user and reads the script; false, with a FAILED line printed, when either fails.
    bool Apply(QCommandLineParser const& parser, QTextStream& out, QStringList* script) const;

private:
    QCommandLineOption uid_;
    QCommandLineOption script_;
};

} // namespace Testing
} // namespace Zorv
