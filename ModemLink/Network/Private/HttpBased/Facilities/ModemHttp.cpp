#include "ModemLink/Network/Private/HttpBased/Facilities/ModemHttp.h"

#include "Basis/System/HttpUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

// Far above any page of a modem (a full HiLink SMS page is some 10 KiB); a
// device that goes on sending is cut off before it fills the memory.
long long const MaxAnswerBytes = 1024 * 1024;

System::HttpUtils::ProgressDelegate AnswerBound()
{
    return [](long long, long long received) { return received <= MaxAnswerBytes; };
}

} // namespace

QString ModemHttp::Get(QString const& url, System::HttpTimeouts const& timeouts)
{
    return System::HttpUtils::DownloadToString(url, timeouts, AnswerBound(), System::HttpUtils::ProxyUse::None);
}

QString ModemHttp::Post(QString const& url, QByteArray const& body, System::HttpTimeouts const& timeouts)
{
    return System::HttpUtils::UploadAndDownloadToString(url, body.constData(), body.size(), timeouts, AnswerBound(),
                                                        System::HttpUtils::ProxyUse::None);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
