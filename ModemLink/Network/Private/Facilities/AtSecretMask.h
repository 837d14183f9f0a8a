#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Hides the codes of the PIN, PUK, card-unlock, facility-lock and password
// commands in text bound for traces and logs: the codes read "***".
class AtSecretMask
{
public:
    // The line with the codes of a secret command masked; any other line as it is.
    static QString MaskCommand(QString const& line);

    // Remembers the codes of the command being sent, so that a piece of its
    // echo that arrives cut from the command's name is masked as well.
    void SetCommand(QString const& command);
    QString Mask(QString const& line) const;

private:
    QStringList codes_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
