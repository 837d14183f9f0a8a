#pragma once

#include "Basis/System/HttpTimeouts.h"

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// Exchanges with a modem's own web server: never through a proxy the
// environment names, and cut off above a bound. Failures throw HttpException.
class ModemHttp
{
public:
    static QString Get(QString const& url, System::HttpTimeouts const& timeouts);
    static QString Post(QString const& url, QByteArray const& body, System::HttpTimeouts const& timeouts);
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
