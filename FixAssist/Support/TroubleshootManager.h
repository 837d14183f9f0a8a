#pragma once

#include "FixAssist/Support/TroubleshootAction.h"
#include "FixAssist/Support/TroubleshootHelper.h"

#include <QMap>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QVector>

namespace Zorv {
namespace Security {
class SecurityConfiguration;
}
namespace System {
class SynchronizeInvoke;
}

namespace Support {

// FixAssist's centre: the signed actions of the content directory, the trust
// configuration from the compiled-in certificates, and the timer that keeps
// the service link up. One per process, made and used on the GUI thread.
class TroubleshootManager
{
public:
    using ActionList = QVector<TroubleshootAction*>;

    // Between two connection attempts, and after a lost link before the next.
    static constexpr int CONNECT_INTERVAL_MILLISECONDS = 3000;

    static void CreateInstance(Localization::LANGUAGE language, QString const& installLocation);
    static void DeleteInstance();
    static TroubleshootManager* GetInstance() { return instance_.data(); }

    TroubleshootManager(Localization::LANGUAGE language, QString const& installLocation);
    ~TroubleshootManager();
    TroubleshootManager(TroubleshootManager const&) = delete;
    TroubleshootManager& operator=(TroubleshootManager const&) = delete;

    // Connects now and every 3 s until a link exists.
    void Start();
    void Stop();

    // The actions, sorted by id, while the content is trusted; null otherwise (WARN).
    QSharedPointer<ActionList> TryGetActions();
    // The service's answer, to the command action of the group senderId.
    void ProcessContext(QMap<QString, QString> const& context, QString const& senderId);

    // Chooses the content directory and writes this process's usage mark.
    void PrepareContent();
    void CleanContent();
    // Whether "FixAssistData" of the content directory may be used.
    bool VerifyContentDir();
    QString const& GetContentDir() const { return contentDir_; }
    // Reads the actions from the verified bytes of "FixAssistData/actions.ini".
    void LoadActions();

    TroubleshootHelper& GetHelper() { return helper_; }

private:
    static System::SynchronizeInvoke* GuiInvoker();
    void ConnectToServiceTimerRoutine();
    // From the receive thread of a lost link: the GUI thread restarts the timer,
    // if a manager is still there.
    static void Service_Disconnected();
    static void RestartConnectionTimer();
    void InitializeSecurityConfiguration();
    void ReadActions(QString const& iniPath);

    static QScopedPointer<TroubleshootManager> instance_;

    QSharedPointer<ActionList> actions_;
    Localization::LANGUAGE language_;
    QString contentDir_;
    // Its "FixAssistData": the signed actions, and the folder their commands run in.
    QString dataFolder_;
    QString usageMarkPath_;
    QString const installLocation_;
    unsigned int timerId_;
    QScopedPointer<Security::SecurityConfiguration> security_;
    TroubleshootHelper helper_;
};

} // namespace Support
} // namespace Zorv
