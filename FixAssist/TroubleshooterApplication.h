#pragma once

#include <QApplication>
#include <QScopedPointer>

namespace Zorv {
namespace Plugin {
class InterfaceContainer;
}

// FixAssist's application object: brings the program up in order (settings,
// font, log, registry with the GUI invoker, manager, content, actions, service
// timer, form) and takes it down when the event loop is about to end.
class TroubleshooterApplication : public QApplication
{
    Q_OBJECT

public:
    // The log may not grow beyond this; the older half goes first.
    static constexpr int LOG_SIZE_CAP_BYTES = 2097152;
    static char const* const BUILD_TAG;

    TroubleshooterApplication(int& argc, char** argv);
    ~TroubleshooterApplication() override;

    static TroubleshooterApplication* getInstance();
    // Whether another instance runs: a second one is not stopped here, so never.
    static bool checkApplicationPresence() { return false; }
    // Always true: the program may go on.
    bool initialize();
    void initializeFont();
    void start();

private slots:
    void cleanUp();
    void activateInstance();
};

} // namespace Zorv
