// The HTTP client against a server whose whole answer is the input: the
// process's one loopback server reads each request, writes the input and
// closes, so a cut answer ends at once. Each request kind runs under a cap the
// input chooses; only HttpException (or a subclass) may escape, and no text or
// file ever passes its cap.
#include "Basis/System/HttpUtils.h"
#include "tests/fuzz/LoopbackAnswerServer.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace Zorv::System;

namespace {

// Inputs stay small so that each run is quick; caps reach 65,535 to pass both
// sides of every answer here.
size_t const MaxInputBytes = 1u << 17;

enum class Kind
{
    Get,
    Post,
    File,
    ResumedFile,
    Head,
    Count,
};

QString ScratchFile()
{
    static QString const path = [] {
        QByteArray folder = qgetenv("VELANTA_ROOT");
        if (folder.isEmpty())
            folder = "/tmp";
        return QString::fromLocal8Bit(folder) + "/http-client-caps-" + QString::number(getpid()) + ".part";
    }();
    return path;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void Exchange(Kind kind, QString const& url, long long cap, int partBytes)
{
    HttpTimeouts const timeouts = HttpTimeouts::Default;
    QString const file = ScratchFile();
    switch (kind)
    {
    case Kind::Get:
        Check(HttpUtils::DownloadToString(url, timeouts, HttpLimits::Text(cap), HttpUtils::ProxyUse::None).size() <=
              cap);
        break;
    case Kind::Post:
        Check(HttpUtils::UploadAndDownloadToString(url, "form=1", 6, timeouts, HttpLimits::Text(cap),
                                                   HttpUtils::ProxyUse::None)
                  .size() <= cap);
        break;
    case Kind::File:
        HttpUtils::DownloadToFile(url, file, {}, HttpLimits::File(cap));
        break;
    case Kind::ResumedFile:
    {
        QFile part(file);
        Check(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(QByteArray(partBytes, 'p'));
        part.close();
        HttpUtils::ResumeDownloadToFile(url, file, {}, HttpLimits::File(cap));
        break;
    }
    case Kind::Head:
        Check(HttpUtils::GetFileSize(url, timeouts, HttpLimits::File(cap)) <= cap);
        break;
    case Kind::Count:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // Two bytes of cap, one of request kind, one of the resumed part's share of the cap.
    size_t const prefix = 4;
    if (size < prefix || size > MaxInputBytes)
        return 0;
    static bool const noProxy = [] {
        for (char const* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        return true;
    }();
    (void)noProxy;
    long long const cap = data[0] << 8 | data[1];
    auto const kind = static_cast<Kind>(data[2] % static_cast<int>(Kind::Count));
    int const partBytes = static_cast<int>(cap * data[3] / 255);
    Zorv::Testing::LoopbackAnswerServer& server = Zorv::Testing::LoopbackAnswerServer::Get();
    server.SetAnswers({QByteArray(reinterpret_cast<char const*>(data) + prefix, static_cast<int>(size - prefix))});
    QFile::remove(ScratchFile());
    try
    {
        Exchange(kind, server.Url("/item"), cap, partBytes);
    }
    catch (HttpException const&)
    {
    }
    if (kind == Kind::File || kind == Kind::ResumedFile)
        Check(!QFile::exists(ScratchFile()) || QFile(ScratchFile()).size() <= cap);
    QFile::remove(ScratchFile());
    return 0;
}
