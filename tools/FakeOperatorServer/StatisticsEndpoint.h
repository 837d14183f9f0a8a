#pragma once

#include "tools/ToolSupport/HttpScript.h"

#include <QMutex>
#include <QString>

namespace Zorv {
namespace Testing {

// The statistics server's upload address: it takes a POST to ".../PushReport/"
// whose three "TRELKA_" headers are right and whose checksum matches, keeps
// the report in a folder, and answers as it was asked to.
class StatisticsEndpoint
{
public:
    static bool IsUpload(HttpRequest const& request);
    // False when the option is not one of the endpoint's; a bad value ends the program.
    bool TakeOption(QString const& option, QString const& value);
    HttpReply Answer(HttpRequest const& request);

private:
    QMutex mutex_;
    QString folder_;
    QString answer_ = "200";
    int stored_ = 0;
};

} // namespace Testing
} // namespace Zorv
