#include "Widgetry/Localization/ResourceManagerBase.h"

#include "Basis/System/Assert.h"

#include <QFile>
#include <QImageReader>

namespace Zorv {
namespace Localization {

QPixmap& ResourceManagerBase::LazyInitPixmap(QPixmap& pixmap, QString const& path)
{
    if (!pixmap.isNull())
        return pixmap;
    System::CriticalSectionLock const guard(lock_);
    if (pixmap.isNull())
    {
        bool const res = pixmap.load(path, nullptr, Qt::AutoColor);
        ALARM_IF_UNEQUAL(res, true);
    }
    return pixmap;
}

QIcon& ResourceManagerBase::LazyInitIcon(QIcon& icon, QString const& path)
{
    if (!icon.isNull())
        return icon;
    System::CriticalSectionLock const guard(lock_);
    if (icon.isNull())
    {
        QImageReader reader(path);
        do
        {
            QImage const image = reader.read();
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
        } while (reader.jumpToNextImage());
        ALARM_IF_UNEQUAL(!icon.isNull(), true);
    }
    return icon;
}

QString& ResourceManagerBase::LazyInitText(QString& text, QString const& path)
{
    if (!text.isNull())
        return text;
    System::CriticalSectionLock const guard(lock_);
    if (text.isNull())
    {
        QFile file(path);
        if (ALARM_IF(!file.open(QIODevice::ReadOnly)))
            return text;
        QByteArray bytes = file.readAll();
        int const end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        text = QString::fromUtf8(bytes.constData(), bytes.size());
        if (text.isNull())
            text = QString("");
    }
    return text;
}

QString& ResourceManagerBase::LazyInitString(QString& text, char const* literal)
{
    if (!text.isNull())
        return text;
    System::CriticalSectionLock const guard(lock_);
    if (text.isNull())
        text = QString::fromUtf8(literal);
    return text;
}

} // namespace Localization
} // namespace Zorv
