#pragma once

#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// An unreadable file of the program's own, moved out of its writer's way for a
// person to look at: the newest as "<file>.bad", the ones before it as
// "<file>.bad.1" up to "<file>.bad.<KEPT - 1>". One older than those is removed
// and logged; a kept file is never renamed over.
class KeptAside
{
public:
    static constexpr int KEPT = 4;

    // The name the file now has; empty when it could not be moved (errno
    // tells why), and then it stays where it is.
    static QString Keep(QString const& path);
    // The name of the set-aside of that age: 0 is the newest.
    static QString NameOf(QString const& path, int age);
};

} // namespace IO
} // namespace System
} // namespace Zorv
