// One poll step of the modem kit's form variant (the polling request, the
// reading of its JSON reply and the network cache's update) against
// tools/FakeModemWeb on 127.0.0.1. The reference, in the same run and against
// the same server, is a bare libcurl POST of the same body
// (KitFormPollBench_CurlPost); compare the medians of KitFormPollBench_PollStep
// with it (real time).
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"
#include "DongleKit/Public/ConfigFile.h"
#include "DongleKit/ZtjInterface/FormVariant.h"
#include "bench/BenchProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>
#include <string>

using namespace Zorv;

namespace {

// The polling request's body, as the kit sends it.
char const kPollBody[] = "cmd=signalbar,wan_csq,network_type,network_provider,ppp_status,modem_main_state,rmcc,rmnc,"
                         "domain_stat,cell_id,lac_code,rssi,rscp,lte_rssi,lte_rsrq,lte_rsrp,lte_snr,ecio,"
                         "sms_received_flag,sts_received_flag,simcard_roam,cbm_received_flag&multi_data=1"
                         "&sms_received_flag_flag=0&sts_received_flag_flag=0&cbm_received_flag_flag=0";
// How long the fake may take to start on a loaded machine.
constexpr int kStartMilliseconds = 30000;
constexpr unsigned long kStartCheckMilliseconds = 20;

// The fake modem web server for the whole run, its journal into a file; the kit's folder points at it.
struct FormModem
{
    QString folder;
    QString origin;
    std::unique_ptr<QProcess> process;

    FormModem()
    {
        Bench::EnsureApplication("KitFormPollBench");
        Bench::EnsureRoot();
        folder = QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/DongleKitPack/";
        QDir().mkpath(folder);
        QString const journal = folder + "journal.txt";
        process = std::make_unique<QProcess>();
        process->setStandardOutputFile(journal);
        process->start(QCoreApplication::applicationDirPath() + "/FakeModemWeb", QStringList());
        for (int waited = 0; origin.isEmpty() && waited < kStartMilliseconds; waited += kStartCheckMilliseconds)
        {
            QThread::msleep(kStartCheckMilliseconds);
            QFile file(journal);
            if (file.open(QIODevice::ReadOnly))
                origin = QString::fromUtf8(file.readLine()).section("# listening ", 1).trimmed();
        }
        QFile configuration(folder + "config.ini");
        configuration.open(QIODevice::WriteOnly);
        configuration.write("[HTTPSERVER]\nSERVER_URL=" + origin.toUtf8() + "\n");
        configuration.close();
        DongleKit::ConfigFile::SetKitFolderForTests(folder.toStdString());
        DongleKit::Ztj::ZTJ_Network_Reset();
    }

    ~FormModem()
    {
        process->kill();
        process->waitForFinished();
    }
};

FormModem& Modem()
{
    static FormModem modem;
    return modem;
}

size_t Collect(char* data, size_t size, size_t count, void* reply)
{
    static_cast<std::string*>(reply)->append(data, size * count);
    return size * count;
}

void KitFormPollBench_PollStep(benchmark::State& state)
{
    if (Modem().origin.isEmpty())
        return state.SkipWithError("the fake modem web server did not start");
    for (auto _ : state)
    {
        DongleKit::ApiForm::PollingInfo poll;
        if (!DongleKit::ApiForm::ja_get_polling(poll))
            return state.SkipWithError("the poll failed");
        DongleKit::Ztj::OnPollNetwork(poll);
    }
}

void KitFormPollBench_CurlPost(benchmark::State& state)
{
    FormModem& modem = Modem();
    if (modem.origin.isEmpty())
        return state.SkipWithError("the fake modem web server did not start");
    std::string const url = modem.origin.toStdString() + "/goform/goform_get_cmd_process";
    for (auto _ : state)
    {
        std::string reply;
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, kPollBody);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
        CURLcode const result = curl_easy_perform(handle);
        curl_easy_cleanup(handle);
        if (result != CURLE_OK || reply.empty())
            return state.SkipWithError("the POST failed");
    }
}

} // namespace

BENCHMARK(KitFormPollBench_CurlPost)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KitFormPollBench_PollStep)->UseRealTime()->Unit(benchmark::kMicrosecond);
