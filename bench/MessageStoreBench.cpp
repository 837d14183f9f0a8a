// Saving and loading a message store of 10,000 messages, a tenth of them
// multipart (half joined, half still in assembly), as the service does after
// every change and at start. Memory counters: heap bytes in use (glibc
// mallinfo2) held by the store, and how far the resident set peaked above
// where it stood when the repetition began (freed heap is handed back and the
// kernel's high-water mark reset at that point, so each repetition reports
// its own peak). The plain-file rows write (with fsync) and read the same byte
// image with QFile alone, the floor for a save and a load.
#include "ModemLink/Network/MessageManager.h"
#include "bench/BenchProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

using Zorv::Bench::PeakResidentSet;
using Zorv::Bench::RestartPeakResidentSet;
using Zorv::Network::MessageManager;
using namespace Zorv::Network::Messages;

int const MessageCount = 10000;
double const MiB = 1024.0 * 1024.0;

double HeapInUse()
{
    struct mallinfo2 const info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void AddPart(MessageManager& store, QString const& address, int reference, unsigned char number,
             QString const& text, int second)
{
    auto part = QSharedPointer<IncomingPartialSmsMessage>::create();
    part->SetDeviceId("USB\\VID_12D1&PID_1506");
    part->SetAddress(address);
    part->SetMessageReference(static_cast<unsigned short>(reference));
    part->SetPartsCount(3);
    part->SetPartNumber(number);
    part->SetContent(text);
    part->SetTimeStamp(Zorv::System::DateTime(1700000000 + second));
    store.AddMessage(part);
}

void Fill(MessageManager& store)
{
    for (int i = 0; i < MessageCount; ++i)
    {
        QString const address = "+7901" + QString::number(2000000 + i % 500);
        QString const text = QString("Message %1 ").arg(i) + QString(140, QChar('x'));
        if (i % 10 != 0)
        {
            auto sms = QSharedPointer<IncomingSimpleSmsMessage>::create();
            sms->SetDeviceId("USB\\VID_12D1&PID_1506");
            sms->SetAddress(address);
            sms->SetMessageReference(static_cast<unsigned short>(i));
            sms->SetContent(text);
            sms->SetTimeStamp(Zorv::System::DateTime(1700000000 + i));
            sms->SetPartsCount(1);
            store.AddMessage(sms);
            continue;
        }
        int const arrived = i % 20 == 0 ? 3 : 2;
        for (int number = 1; number <= arrived; ++number)
            AddPart(store, address, i, static_cast<unsigned char>(number), text, i + number);
    }
}

void WriteStoreFile(QString const& path)
{
    MessageManager writer;
    writer.Load(path);
    Fill(writer);
    writer.Save();
}

void ReportMemory(benchmark::State& state, QString const& path, double storeHeap, double peakBefore)
{
    state.counters["file_MiB"] = QFileInfo(path).size() / MiB;
    state.counters["store_heap_MiB"] = storeHeap / MiB;
    state.counters["peak_rss_growth_MiB"] = (PeakResidentSet() - peakBefore) / MiB;
}

void BM_MessageStoreSave(benchmark::State& state)
{
    QTemporaryDir folder;
    QString const path = folder.path() + "/Messages.bin";
    double const peakBefore = RestartPeakResidentSet();
    double const heapBefore = HeapInUse();
    MessageManager store;
    store.Load(path);
    Fill(store);
    double const storeHeap = HeapInUse() - heapBefore;
    for (auto _ : state)
        store.Save();
    ReportMemory(state, path, storeHeap, peakBefore);
}

void BM_MessageStoreLoad(benchmark::State& state)
{
    QTemporaryDir folder;
    QString const path = folder.path() + "/Messages.bin";
    WriteStoreFile(path);
    double const peakBefore = RestartPeakResidentSet();
    double storeHeap = 0;
    for (auto _ : state)
    {
        // mallinfo2 walks every free chunk: not part of a load.
        state.PauseTiming();
        double const heapBefore = HeapInUse();
        state.ResumeTiming();
        auto store = std::make_unique<MessageManager>();
        store->Load(path);
        state.PauseTiming();
        storeHeap = HeapInUse() - heapBefore;
        benchmark::DoNotOptimize(store.get());
        store.reset();
        state.ResumeTiming();
    }
    ReportMemory(state, path, storeHeap, peakBefore);
}

// The store file's bytes, as a save writes them.
QByteArray StoreImage()
{
    QTemporaryDir folder;
    QString const path = folder.path() + "/Messages.bin";
    WriteStoreFile(path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_PlainFileWrite(benchmark::State& state)
{
    QByteArray const image = StoreImage();
    QTemporaryDir folder;
    QFile file(folder.path() + "/Messages.bin");
    for (auto _ : state)
    {
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(image);
        file.flush();
        fsync(file.handle());
        file.close();
    }
    state.counters["file_MiB"] = image.size() / MiB;
}

void BM_PlainFileRead(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/Messages.bin");
    file.open(QIODevice::WriteOnly);
    file.write(StoreImage());
    file.close();
    for (auto _ : state)
    {
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        file.close();
    }
}

BENCHMARK(BM_MessageStoreSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MessageStoreLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
