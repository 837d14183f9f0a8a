#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace Zorv {
namespace Tools {

struct SheetPicture
{
    QString name;
    QImage image;
};

// One picture of many for review: each scaled into a cell of a grid, its name below it.
QImage ContactSheet(QList<SheetPicture> const& pictures);

} // namespace Tools
} // namespace Zorv
