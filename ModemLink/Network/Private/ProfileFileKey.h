#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// The AES-128 key and initialisation vector of the custom-profile file. They
// live in a root-only file of random bytes made on first use, so no two
// installations share them and none is built into the library.
class ProfileFileKey
{
public:
    static int const KeySize = 16;
    static int const IvSize = 16;

    QByteArray key;
    QByteArray iv;

    // The key file in the global data folder.
    static QString GetPath();
    // Reads the key file, creating it when there is none; false (logged) when
    // it is unusable: not a regular file of this user, open to others, or of
    // the wrong size. An unusable key file is left as it is.
    static bool Obtain(ProfileFileKey& result);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
