#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Tools {

// Sends control lines, one after the other, to a running fake modem's control
// socket and prints each answer as it comes. 0 when every line was answered OK,
// 1 otherwise (the first line not answered OK ends the run).
int SendControlLines(QString const& socketPath, QStringList const& lines);

} // namespace Tools
} // namespace Zorv
