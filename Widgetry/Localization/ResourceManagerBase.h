#pragma once

#include "Basis/System/EventHandle.h"
#include "Widgetry/Localization/Language.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Zorv {
namespace Localization {

// The base of every library's resource manager: slots filled on first use.
// A loader returns its slot as it is once filled; it fills an empty slot
// under the lock, and a failed load leaves it empty for the next call to retry.
class ResourceManagerBase
{
public:
    explicit ResourceManagerBase(LANGUAGE language) : language_(language) {}
    virtual ~ResourceManagerBase() = default;

    LANGUAGE GetLanguage() const { return language_; }

    // The picture, format from the file; a failure reports "res".
    QPixmap& LazyInitPixmap(QPixmap& pixmap, QString const& path);
    // Every image of the file, one per size.
    QIcon& LazyInitIcon(QIcon& icon, QString const& path);
    // The file as UTF-8 up to its first zero byte.
    QString& LazyInitText(QString& text, QString const& path);
    QString& LazyInitString(QString& text, char const* literal);

    // Overwritten in place by the language switch.
    LANGUAGE language_;

protected:
    System::CriticalSection lock_;

private:
    // Fills an empty slot under the lock.
    template <typename Slot, typename Fill>
    Slot& LazyInit(Slot& slot, Fill const& fill)
    {
        if (!slot.isNull())
            return slot;
        System::CriticalSectionLock const guard(lock_);
        if (slot.isNull())
            fill();
        return slot;
    }
};

} // namespace Localization
} // namespace Zorv
