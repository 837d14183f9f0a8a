#include "Widgetry/Localization/ResourceManagerBase.h"

#include "Basis/System/Assert.h"

#include <QFile>
#include <QImageReader>

namespace Zorv {
namespace Localization {

QPixmap& ResourceManagerBase::LazyInitPixmap(QPixmap& pixmap, QString const& path)
{
    return LazyInit(pixmap, [&] {
        bool const res = pixmap.load(path, nullptr, Qt::AutoColor);
        ALARM_IF_UNEQUAL(res, true);
    });
}

QIcon& ResourceManagerBase::LazyInitIcon(QIcon& icon, QString const& path)
{
    return LazyInit(icon, [&] {
        QImageReader reader(path);
        do
        {
            QImage const image = reader.read();
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
        } while (reader.jumpToNextImage());
        ALARM_IF_UNEQUAL(!icon.isNull(), true);
    });
}

QString& ResourceManagerBase::LazyInitText(QString& text, QString const& path)
{
    return LazyInit(text, [&] {
        QFile file(path);
        if (ALARM_IF(!file.open(QIODevice::ReadOnly)))
            return;
        QByteArray bytes = file.readAll();
        int const end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        // An empty file is an empty text, not a slot still to fill.
        text = bytes.isEmpty() ? QString("") : QString::fromUtf8(bytes);
    });
}

QString& ResourceManagerBase::LazyInitString(QString& text, char const* literal)
{
    return LazyInit(text, [&] { text = QString::fromUtf8(literal); });
}

} // namespace Localization
} // namespace Zorv
