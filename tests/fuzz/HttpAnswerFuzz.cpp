// An HTTP answer's header lines and body as a server sends them: the status
// and header readers decide with an HttpException at most, whatever arrives.
#include "Basis/System/HttpException.h"
#include "Basis/System/Private/HttpDownloader.h"

#include <cstddef>
#include <cstdint>

using namespace Zorv::System;
using Zorv::System::Private::HttpAnswer;
using Zorv::System::Private::HttpDownloader;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    // The first byte chooses an upload or a download, and a ranged one.
    unsigned char const mode = data[0];
    QByteArray const bytes(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    HttpAnswer answer;
    int position = 0;
    bool complete = false;
    while (!complete && position < bytes.size())
    {
        int end = bytes.indexOf('\n', position);
        end = end < 0 ? bytes.size() : end + 1;
        complete = answer.ReadHeaderLine(bytes.mid(position, end - position));
        position = end;
    }
    long long written = 0;
    HttpDownloader downloader([](void* context, char const*, int count) { *static_cast<long long*>(context) += count; },
                              [](long long, long long) { return true; }, &written, (mode & 2) ? 100 : 0);
    downloader.SetAcceptAnySuccess(mode & 1);
    downloader.SetRestartHandler([&written] { written = 0; });
    try
    {
        downloader.InitTotalBytes(answer);
        downloader.ReceiveBody(bytes.constData() + position, bytes.size() - position);
    }
    catch (HttpException const&)
    {
    }
    return 0;
}
