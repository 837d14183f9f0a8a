// What a catalogue at the fetch's cap costs the service program, shape by
// shape: each shape is served by tools/FakeOperatorServer to a fresh service
// of this build, whose check an agent's arrival starts. Per shape: the
// resident set before the check (idle), its peak over the check and 10 s
// after it, and on a second fresh service the time from a SIGTERM sent as the
// catalogue's read begins to the program's end. In process: the time from a
// cancel to UpdateRegistry::LoadXml's return, the cancel coming at a third,
// a half and two thirds of the uncanceled load, and that load's peak over
// the resident set before it (the text's own 8 MiB aside), and beside it the
// load of a shape of the same cost where it has one.
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/UpdateDownloader.h"
#include "Service/Update/Private/UpdateRegistry.h"
#include "bench/AgentHandshake.h"
#include "bench/BenchProcess.h"
#include "bench/OperatorServer.h"
#include "bench/ServiceProgram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Zorv;
using Bench::ServiceProgram;
using Update::Private::UpdateDownloader;
using Update::Private::UpdateRegistry;

namespace {

double const MiB = 1024.0 * 1024.0;
int const Cap = static_cast<int>(UpdateDownloader::MAX_CATALOGUE_BYTES);
char const* const LoadBegins = "UpdateRegistry: Loading an XML with the following constraints";
char const* const CheckEnds = "UpdatesManager::Invoker_CheckForUpdate(checkResult";

struct Shape
{
    char const* name;
    QByteArray (*make)();
    // The shape whose in-process load this one's is set beside.
    char const* twin = nullptr;
};

// The rest of the cap filled with the unit, between the head and the tail.
QByteArray Filled(QByteArray const& head, QByteArray const& unit, QByteArray const& tail)
{
    int const count = (Cap - head.size() - tail.size()) / unit.size();
    return head + unit.repeated(count) + tail;
}

QByteArray Nested(int levels, QByteArray const& open, QByteArray const& close, QByteArray const& head,
                  QByteArray const& tail)
{
    QByteArray opening;
    for (int level = 0; level < levels; ++level)
        opening += QString::fromLatin1(open).arg(level).toLatin1();
    return Filled(head + opening, "x", close.repeated(levels) + tail);
}

// The honest empty catalogue first: what an agent's arrival and a check cost
// whatever the catalogue.
Shape const Shapes[] = {
    {"RootOnly", [] { return QByteArray("<UpdateRegistry/>"); }},
    {"NestedCerts254",
     [] { return Nested(254, "<Cert id=\"c%1\">y", "</Cert>", "<UpdateRegistry><Certs>", "</Certs></UpdateRegistry>"); }},
    {"NestedItems127", [] {
         return Nested(127, "<Item><Type>Content</Type><Id>i%1</Id><Md5>", "</Md5></Item>", "<UpdateRegistry><Items>",
                       "</Items></UpdateRegistry>");
     }},
    {"NestedMd5s127", [] {
         return Nested(127, "<Item><Md5>", "</Md5></Item>", "<UpdateRegistry><Items>", "</Items></UpdateRegistry>");
     }},
    {"EmptyAttributeTags", [] { return Filled("<UpdateRegistry>", "<a b=\"\"/>", "</UpdateRegistry>"); }},
    {"EmptyTags", [] { return Filled("<UpdateRegistry>", "<a/>", "</UpdateRegistry>"); }},
    {"Instructions", [] { return Filled("<UpdateRegistry>", "<?p?>", "</UpdateRegistry>"); }},
    {"Comments", [] { return Filled("<UpdateRegistry>", "<!---->", "</UpdateRegistry>"); }},
    {"Tags64Attributes", [] {
         QByteArray tag = "<a";
         for (int i = 0; i < 64; ++i)
             tag += " a" + QByteArray::number(i) + "=''";
         return Filled("<UpdateRegistry>", tag + "/>", "</UpdateRegistry>");
     }},
    {"PrefixLevels250x60", [] {
         QByteArray open;
         for (int i = 0; i < 60; ++i)
             open += " xmlns:p" + QByteArray::number(i) + "='u'";
         QByteArray const level = "<e" + open + ">";
         return Filled("<UpdateRegistry>" + level.repeated(250), "x", QByteArray("</e>").repeated(250) +
                                                                          "</UpdateRegistry>");
     }},
    // The check's stream pass stops at the reference; its count of the markup past it reads the rest.
    {"ErrorThenEmptyAttributeTags", [] { return Filled("<UpdateRegistry>&zz;", "<a b=\"\"/>", "</UpdateRegistry>"); }},
    {"OnePathText", [] {
         return Filled("<UpdateRegistry><Items><Item><Type>Content</Type><Id>p</Id><Md5>aa</Md5><Path>", "x",
                       "</Path></Item></Items></UpdateRegistry>");
     }},
    {"OneCertOfReferences", [] {
         return Filled("<UpdateRegistry><Certs><Cert id=\"c\">", "&#65;", "</Cert></Certs></UpdateRegistry>");
     }},
    // Handed on whole once the root has closed.
    {"CommentsAfterTheRoot", [] { return Filled("<UpdateRegistry/>", "<!---->", ""); }},
    {"SpacesAfterTheRoot", [] { return Filled("<UpdateRegistry/>", " ", ""); }},
    // A field the registry parses.
    {"OneVersionOfDots", [] {
         return Filled("<UpdateRegistry><Items><Item><Type>Content</Type><Id>v</Id><Md5>aa</Md5><Version>", "1.",
                       "</Version></Item></Items></UpdateRegistry>");
     }},
    // Many parts that give no token.
    {"SpacesBeforeTheRoot", [] { return Filled("", " ", "<UpdateRegistry/>"); }},
    // One long token, where the reader rescans nothing if it sees one text.
    {"CommentInsideTheRoot", [] { return Filled("<UpdateRegistry><!--", "c", "--></UpdateRegistry>"); }},
    {"CommentFirst", [] { return Filled("<!--", "c", "--><UpdateRegistry/>"); }, "CommentInsideTheRoot"},
    {"InstructionFirst", [] { return Filled("<?p ", "c", "?><UpdateRegistry/>"); }},
    {"CommentAfterATab", [] { return Filled("<UpdateRegistry>\t<!--", "c", "--></UpdateRegistry>"); },
     "CommentInsideTheRoot"},
    {"OneIdOfReferences", [] {
         return Filled("<UpdateRegistry><Items><Item><Type>Content</Type><Md5>aa</Md5><Id>", "&#65;",
                       "</Id></Item></Items></UpdateRegistry>");
     }},
    {"OneCertIdOfReferences", [] {
         return Filled("<UpdateRegistry><Certs><Cert id=\"", "&#65;", "\">A</Cert></Certs></UpdateRegistry>");
     }},
    // Each byte a U+FFFD, three bytes again in UTF-8.
    {"OneMd5OfInvalidBytes", [] {
         return Filled("<UpdateRegistry><Items><Item><Type>Content</Type><Id>m</Id><Md5>", "\xff",
                       "</Md5></Item></Items></UpdateRegistry>");
     }},
    {"OneCertOfInvalidBytes",
     [] { return Filled("<UpdateRegistry><Certs><Cert id=\"c\">", "\xff", "</Cert></Certs></UpdateRegistry>"); }},
    {"Items4096x64Constraints", [] {
         QByteArray constraints;
         for (int i = 0; i < 64; ++i)
             constraints += "<C" + QByteArray::number(i) + ">x</C" + QByteArray::number(i) + ">";
         QByteArray items;
         for (int i = 0; i < UpdateRegistry::MAX_ITEMS; ++i)
             items += "<Item><Type>Content</Type><Id>c" + QByteArray::number(i) + "</Id><Md5>aa</Md5><Constraints>" +
                      constraints + "</Constraints></Item>";
         return "<UpdateRegistry><Items>" + items + "</Items></UpdateRegistry>";
     }},
};

struct Environment
{
    QString folder;
    std::unique_ptr<QProcess> server;
    QString log;

    Environment()
    {
        folder = Bench::PrepareUpdateFolder("CatalogueShapesBench");
        ServiceSettings::InitializeSettings();
        server = std::make_unique<QProcess>();
        QString const url = Bench::StartOperatorServer(*server, folder);
        System::Settings::SetGlobalBoolean("LogEnabled", true);
        System::Settings::SetGlobalString("TrustedServerCertificateFile", VELANTA_TRUSTED_CERTIFICATE_FILE);
        System::Settings::SetGlobalString("UpdateServerUrl", url);
        // Only the agent's arrival starts a check.
        System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
        log = QString::fromLocal8Bit(qgetenv("VELANTA_ROOT")) + "/var/log/velanta/VelantaInternetService.log";
    }

    // The catalogue and its tag.
    void Serve(QByteArray const& catalogue) const
    {
        QByteArray const tag = "md5=" + QCryptographicHash::hash(catalogue, QCryptographicHash::Md5).toHex() + "\n";
        for (auto const& file : {std::make_pair("index2.xml", catalogue), std::make_pair("index2.xml.meta", tag)})
        {
            QFile written(folder + "/VLT/" + file.first);
            if (!written.open(QIODevice::WriteOnly) || written.write(file.second) != file.second.size())
                std::abort();
        }
    }

    // Each service fetches the catalogue: the check from a kept one is another road.
    static void ForgetCachedCatalogue()
    {
        QDir preferences(System::RuntimePaths::GetGlobalPreferencesDirectory());
        for (QString const& name : preferences.entryList({"*CachedUpdateIndex*"}, QDir::Files))
            preferences.remove(name);
    }

    QByteArray ReadLog() const
    {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Until the log holds the line past the offset; false after two minutes.
    bool WaitForLine(char const* line, int offset, std::chrono::milliseconds poll) const
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (ReadLog().indexOf(line, offset) < 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(poll);
        }
        return true;
    }
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

// A fresh service that fetches the shape, for each iteration: the measure
// takes it, the log and where the log stood at the start.
template <typename Measure>
void OnFreshServices(benchmark::State& state, Shape const& shape, Measure const& measure)
{
    Environment& env = Env();
    env.Serve(shape.make());
    for (auto _ : state)
    {
        int const offset = env.ReadLog().size();
        Environment::ForgetCachedCatalogue();
        ServiceProgram service;
        measure(service, env, offset);
    }
}

// The resident set before, at the peak of and 10 s after the check.
void ServiceMemory(benchmark::State& state, Shape const& shape)
{
    OnFreshServices(state, shape, [&state](ServiceProgram& service, Environment const& env, int offset) {
        // Started: the pipe answers; then its own start settles.
        Bench::AgentHandshake(60);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        double const idle = service.Status("VmRSS:") / MiB;
        service.RestartPeak();
        Bench::AgentHandshake agent(60);
        agent.Handshake();
        if (!env.WaitForLine(CheckEnds, offset, std::chrono::milliseconds(50)))
            state.SkipWithError("no check result");
        double const peak = service.Status("VmHWM:") / MiB;
        std::this_thread::sleep_for(std::chrono::seconds(10));
        double const after = service.Status("VmRSS:") / MiB;
        state.counters["idle_MiB"] = idle;
        state.counters["peak_over_idle_MiB"] = peak - idle;
        state.counters["after_10s_over_idle_MiB"] = after - idle;
    });
}

// SIGTERM as the catalogue's read begins, to the program's end.
void ServiceStopDuringTheRead(benchmark::State& state, Shape const& shape)
{
    OnFreshServices(state, shape, [&state](ServiceProgram& service, Environment const& env, int offset) {
        Bench::AgentHandshake agent(60);
        agent.Handshake();
        if (!env.WaitForLine(LoadBegins, offset, std::chrono::milliseconds(1)))
            state.SkipWithError("the read never began");
        state.counters["stop_ms"] = service.StopMilliseconds();
    });
}

double LoadMilliseconds(UpdateRegistry& registry, QString const& xml)
{
    auto const started = std::chrono::steady_clock::now();
    registry.LoadXml(xml, false);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Shape const& Named(char const* name)
{
    return *std::find_if(std::begin(Shapes), std::end(Shapes),
                         [name](Shape const& shape) { return qstrcmp(shape.name, name) == 0; });
}

// The cancel at a share of the uncanceled load, to LoadXml's return.
void CancelToReturn(benchmark::State& state, Shape const& shape)
{
    Env();
    QString const xml = QString::fromUtf8(shape.make());
    UpdateRegistry registry;
    double const before = Bench::RestartPeakResidentSet();
    double const whole = LoadMilliseconds(registry, xml);
    state.counters["load_peak_over_MiB"] = (Bench::PeakResidentSet() - before) / MiB;
    std::vector<double> waits;
    for (auto _ : state)
    {
        for (double const share : {1.0 / 3, 1.0 / 2, 2.0 / 3})
        {
            std::atomic<bool> canceled{false};
            std::chrono::steady_clock::time_point canceledAt;
            std::thread canceler([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(whole * share * 1000)));
                canceledAt = std::chrono::steady_clock::now();
                canceled = true;
            });
            registry.LoadXml(xml, false, System::Delegate<bool()>([&canceled] { return canceled.load(); }));
            auto const returned = std::chrono::steady_clock::now();
            canceler.join();
            waits.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(returned - canceledAt).count()));
        }
    }
    state.counters["load_ms"] = whole;
    if (shape.twin != nullptr)
    {
        double const twin = LoadMilliseconds(registry, QString::fromUtf8(Named(shape.twin).make()));
        state.counters["twin_load_ms"] = twin;
        state.counters["load_over_twin"] = whole / twin;
    }
    state.counters["cancel_to_return_ms_max"] = *std::max_element(waits.begin(), waits.end());
}

bool const Registered = [] {
    for (Shape const& shape : Shapes)
    {
        benchmark::RegisterBenchmark((std::string("ServiceMemory/") + shape.name).c_str(), ServiceMemory, shape)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ServiceStopDuringTheRead/") + shape.name).c_str(),
                                     ServiceStopDuringTheRead, shape)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("CancelToReturn/") + shape.name).c_str(), CancelToReturn, shape)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
