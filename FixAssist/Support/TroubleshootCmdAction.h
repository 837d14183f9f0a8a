#pragma once

#include "FixAssist/Support/TroubleshootAction.h"

#include <QMap>

namespace Zorv {
namespace Support {

class TroubleshootHelper;

// A command of the actions file, run by the helper; with "use_context" it
// first asks the service for the modem's identities and runs on the answer.
class TroubleshootCmdAction : public TroubleshootAction
{
public:
    TroubleshootCmdAction(QString const& workingDirectory, Localization::LANGUAGE language,
                          TroubleshootHelper& helper);

    bool Initialize(QSettings const& settings) override;
    // Runs the command now, or asks for the context; without a link it runs
    // now without context.
    bool Run() override;
    // The service's answer: runs the command once for an outstanding request;
    // any other answer gets a WARN line and runs nothing.
    void ProcessContext(QMap<QString, QString> const& context);

private:
    void RunWith(QMap<QString, QString> const& context);

    TroubleshootHelper& helper_;
    QString command_;
    bool runAsAdmin_;
    bool useContext_;
    bool contextRequested_;
};

} // namespace Support
} // namespace Zorv
