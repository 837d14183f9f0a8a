#pragma once

#include "Basis/System/RuntimePaths.h"

#include <QFile>
#include <QStringList>

namespace Zorv {
namespace Testing {

// What the stub plug-in cores wrote since the last call.
inline QStringList TakeStubPluginJournal()
{
    QFile journal(System::RuntimePaths::GetRoot() + "/plugin-journal");
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    QStringList const lines = QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
    journal.remove();
    return lines;
}

} // namespace Testing
} // namespace Zorv
