// Download throughput of one 64 MiB update item served over HTTPS on
// 127.0.0.1 by tools/FakeOperatorServer. The reference, in the same run and
// from the same server, is curl fetching the same file
// (UpdateDownloadBench_Curl); compare the medians of
// UpdateDownloadBench_Engine (the engine's whole download: sizing, transfer,
// verification) and UpdateDownloadBench_TransferOnly (the HTTP client's
// transfer alone) with it (real time).
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/IO/Directory.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "bench/BenchProcess.h"
#include "bench/OperatorServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Zorv;
using Update::Private::UpdateDownloader;
using Update::Private::UpdateHelper;

namespace {

int const ItemBytes = 64 * 1024 * 1024;

// The fake server with the item and a catalogue naming it, for the whole run.
struct UpdateServer
{
    QString folder;
    QString baseUrl;
    std::unique_ptr<QProcess> process;
    // The registry is given this object's address, so it has to live as long as lookups may
    // happen; as a member of the static server it lasts for the whole run.
    Security::SecurityConfiguration security;

    // The order is needed: the files are written before the server starts, and the base URL is
    // known only once it has started, so the setting that points the engine at it comes after.
    UpdateServer()
    {
        folder = Bench::PrepareUpdateFolder("UpdateDownloadBench");
        ServiceSettings::InitializeSettings();
        QByteArray payload(ItemBytes, '\0');
        // The unsigned product wraps at 32 bits and its top byte is kept: i = 1 gives 158, i = 2
        // gives 60. The content varies yet is the same in each run.
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>((i * 2654435761u) >> 24);
        QFile item(folder + "/VLT/big.bin");
        item.open(QIODevice::WriteOnly);
        item.write(payload);
        item.close();
        QFile catalogue(folder + "/VLT/index2.xml");
        catalogue.open(QIODevice::WriteOnly);
        // The digest comes from the payload in memory, so the engine's verification passes only if
        // the bytes arrive unchanged. The item is marked hidden to match the OnlyHidden download
        // that the engine case asks for.
        catalogue.write("<UpdateRegistry><Items><Item><Type>Content</Type><Id>big</Id><Version>1</Version><Md5>" +
                        QCryptographicHash::hash(payload, QCryptographicHash::Md5).toHex() +
                        "</Md5><Path>big.bin</Path><HiddenUpdate>true</HiddenUpdate></Item></Items></UpdateRegistry>");
        catalogue.close();
        // Opening for writing is enough to create the file empty; the temporary closes it at the
        // end of the statement.
        QFile(folder + "/VLT/index2.xml.meta").open(QIODevice::WriteOnly);

        process = std::make_unique<QProcess>();
        baseUrl = Bench::StartOperatorServer(*process, folder);
        System::Settings::SetGlobalString("UpdateServerUrl", baseUrl);
        // The same certificate file goes to curl as --cacert, so both clients check the server
        // against the same trust.
        System::HttpUtils::SetTrustedCertificateFile(VELANTA_TRUSTED_CERTIFICATE_FILE);
        auto* registry = new Plugin::InterfaceContainer;
        Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&security);
    }
};

UpdateServer& Server()
{
    // Built on the first call and shared afterwards. The benchmarks call this ahead of their
    // loops, so writing the payload and starting the server are not timed.
    static UpdateServer server;
    return server;
}

void UpdateDownloadBench_Curl(benchmark::State& state)
{
    UpdateServer& server = Server();
    QString const target = server.folder + "/curl.bin";
    for (auto _ : state)
    {
        QProcess curl;
        // Without --fail curl would exit with 0 on an HTTP error page and the run would pass as a
        // download. Starting the process is part of the measured time.
        curl.start("curl", {"--silent", "--fail", "--cacert", VELANTA_TRUSTED_CERTIFICATE_FILE, "-o", target,
                            server.baseUrl + "VLT/big.bin"});
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * ItemBytes);
}

void UpdateDownloadBench_Engine(benchmark::State& state)
{
    // Called for its effects alone: the engine finds the server through the global setting, not
    // through an argument.
    Server();
    Update::Private::ConstraintConfiguration constraints;
    UpdateDownloader downloader(System::Delegate<bool()>(), System::Delegate<void(int)>(), constraints);
    Update::Private::UpdateItemsCount counts;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Removes what an earlier repetition downloaded, so that a file already there cannot spare
        // this one its transfer. The removal and the check that has to precede the download both
        // run with the timer stopped.
        System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), false);
        downloader.Invoker_CheckForUpdate("SDU", "", counts);
        state.ResumeTiming();
        if (downloader.Invoker_DownloadUpdate(Update::Private::UPDATE_DOWNLOAD_TYPE_OnlyHidden, counts) !=
            Update::Private::UPDATE_DOWNLOAD_RESULT_Success)
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * ItemBytes);
}

// Fetches the same file as the other two but skips the catalogue and the digest check, so its
// distance from the engine case shows what those add.
void UpdateDownloadBench_TransferOnly(benchmark::State& state)
{
    UpdateServer& server = Server();
    QString const target = server.folder + "/engine.bin";
    for (auto _ : state)
        System::HttpUtils::DownloadToFile(server.baseUrl + "VLT/big.bin", target, System::HttpUtils::ProgressDelegate(),
                                          true);
    state.SetBytesProcessed(state.iterations() * ItemBytes);
}

} // namespace

// One fetch per repetition: each moves 64 MiB; the medians of five compare.
#define UPDATE_DOWNLOAD_BENCHMARK(name) \
    BENCHMARK(name)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit( \
        benchmark::kMillisecond)

// All three share one set of options through the macro, so their medians are taken the same way
// and in the same unit.
UPDATE_DOWNLOAD_BENCHMARK(UpdateDownloadBench_Curl);
UPDATE_DOWNLOAD_BENCHMARK(UpdateDownloadBench_Engine);
UPDATE_DOWNLOAD_BENCHMARK(UpdateDownloadBench_TransferOnly);
