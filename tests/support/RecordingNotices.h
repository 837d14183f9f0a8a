#pragma once

#include "Widgetry/GUI/Notifier.h"

#include <QPointer>
#include <QStringList>

namespace Zorv {
namespace Testing {

// A notifier backend that notes each notice as "title|text|level" and lets
// a test click the last notice shown.
class RecordingNotices : public GUI::NotificationBackend
{
public:
    void Show(QString const& title, QString const& text, QSystemTrayIcon::MessageIcon icon) override
    {
        Shown() << title + "|" + text + "|" + QString::number(icon);
    }

    static QStringList& Shown()
    {
        static QStringList shown;
        return shown;
    }

    // For a notifier factory: a notifier over a new recorder.
    static GUI::Notifier* CreateNotifier()
    {
        auto* backend = new RecordingNotices;
        Last() = backend;
        return new GUI::Notifier(nullptr, backend);
    }

    static void ClickLast()
    {
        if (!Last().isNull())
            emit Last()->clicked();
    }

private:
    static QPointer<RecordingNotices>& Last()
    {
        static QPointer<RecordingNotices> last;
        return last;
    }
};

} // namespace Testing
} // namespace Zorv
