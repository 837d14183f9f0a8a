#pragma once

#include <QChar>
#include <QString>

namespace Zorv {
namespace System {

// Text from peers, modems and servers must not start lines of its own or move
// the cursor: control characters are written as escapes.
bool IsEscapedInLog(QChar character);
// How many characters the log writes for the character.
int EscapedLengthInLog(QChar character);
QString EscapeForLog(QString const& text);

// Enough of a peer's text (a build tag, a call or network name, an id) to
// tell two apart; a line never carries more of it.
int const PeerTextLogLength = 128;

// The text cut where its escaped form would pass the length, followed by its
// full length in characters; whole when it fits. A pair of surrogates stays
// whole.
QString CutForLog(QString const& text, int escapedLength = PeerTextLogLength);

} // namespace System
} // namespace Zorv
