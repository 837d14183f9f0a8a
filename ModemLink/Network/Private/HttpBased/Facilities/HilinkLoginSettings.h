#pragma once

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The password of the HiLink web login, in a global settings domain of its own
// whose file only root reads.
class HilinkLoginSettings
{
public:
    static char const* const DOMAIN;
    static char const* const PASSWORD_KEY;
    // What the modems ship with.
    static char const* const DEFAULT_PASSWORD;

    static QString ReadPassword();
    static void WritePassword(QString const& password);

private:
    static QString Domain();
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
