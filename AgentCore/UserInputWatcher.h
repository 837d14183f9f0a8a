#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace Zorv {

// Notes the time of the user's last key, pointer or wheel input to any of the
// application's windows.
class UserInputWatcher : public QObject
{
    Q_OBJECT

public:
    // Installs itself as an event filter of the application.
    UserInputWatcher();

    qint64 GetMillisecondsSinceInput() const { return lastInput_.elapsed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer lastInput_;
};

} // namespace Zorv
