#include "FixAssist/Support/TroubleshootCmdAction.h"

#include "Basis/System/Logger.h"
#include "FixAssist/Communication/ServiceProxy.h"
#include "FixAssist/Support/TroubleshootHelper.h"

namespace Zorv {
namespace Support {

TroubleshootCmdAction::TroubleshootCmdAction(QString const& workingDirectory, Localization::LANGUAGE language,
                                             TroubleshootHelper& helper)
    : TroubleshootAction(workingDirectory, language),
      helper_(helper),
      runAsAdmin_(false),
      useContext_(false),
      contextRequested_(false)
{}

bool TroubleshootCmdAction::Initialize(QSettings const& settings)
{
    if (!TroubleshootAction::Initialize(settings))
        return false;
    command_ = settings.value("command").toString();
    if (command_.isEmpty())
        return false;
    // "show_console" and "force_32bit_mode" have no meaning here: a command's
    // output goes to FixAssist's own streams, and programs run as they are built.
    runAsAdmin_ = ReadFlag(settings, "run_as_admin");
    useContext_ = ReadFlag(settings, "use_context");
    return true;
}

bool TroubleshootCmdAction::Run()
{
    if (!useContext_)
    {
        RunWith({});
        return true;
    }
    if (Communication::ServiceProxy::SendRequest("RequestForContext", GetGroupName()))
    {
        contextRequested_ = true;
        return true;
    }
    LOG_INFO("TroubleshootCmdAction: no service link, '" << GetGroupName() << "' runs without context");
    RunWith({});
    return true;
}

void TroubleshootCmdAction::ProcessContext(QMap<QString, QString> const& context)
{
    if (!contextRequested_)
    {
        LOG_WARN("TroubleshootCmdAction: a context for '" << GetGroupName() << "' that no request awaits: dropped");
        return;
    }
    contextRequested_ = false;
    RunWith(context);
}

void TroubleshootCmdAction::RunWith(QMap<QString, QString> const& context)
{
    helper_.RunCmd(command_, runAsAdmin_, context, workingDirectory_);
    RaiseCompleted();
}

} // namespace Support
} // namespace Zorv
