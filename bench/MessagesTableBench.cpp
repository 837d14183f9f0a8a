// The messages tab filled at an agent start with a full store: 10,000
// messages, a tenth of them unread, through the model's replace of all rows,
// against one stable sort of the same messages by time stamp (each read once).
// The ratio of the two medians shows what the model adds to the sort it needs
// anyway. The insertion one by one, which the replace stands in for, is
// measured on a tenth of the store, and 50 removals one by one on the full one.
#include "Basis/Network/Message.h"
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTableModel.h"

#include <QDateTime>
#include <QVector>
#include <algorithm>
#include <utility>
#include <vector>
#include <benchmark/benchmark.h>

using Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedMessageTableModel;
using MessagePointer = QSharedPointer<Zorv::Network::Message>;

namespace {

int const StoreSize = 10000;
int const UnreadEvery = 10;

// Time stamps in the order a store file keeps them: by id, not by time.
QVector<MessagePointer> FullStore()
{
    QVector<MessagePointer> messages;
    for (int i = 0; i < StoreSize; ++i)
        messages << Zorv::Network::Message::FromVariantMap(
                        {{"kind", Zorv::Network::MESSAGE_KIND_IncomingSimpleSms},
                         {"messageId", QString::number(i)},
                         {"direction", Zorv::Network::MESSAGE_DIRECTION_Incoming},
                         {"timeStamp", QDateTime::fromSecsSinceEpoch(1600000000 + (i * 7919) % StoreSize * 60)},
                         {"isUnread", i % UnreadEvery == 0},
                         {"content", QStringLiteral("Balance 100.00")},
                         {"address", QStringLiteral("+79990001122")}});
    return messages;
}

void BM_FillTabFromFullStore(benchmark::State& state)
{
    QVector<MessagePointer> const messages = FullStore();
    int announced = 0;
    for (auto _ : state)
    {
        VltDetailedMessageTableModel model;
        model.UnreadMessagesCountChanged.Add(Zorv::System::Delegate<void(int)>([&](int count) { announced = count; }));
        model.updateNetworkMessages(messages);
        benchmark::DoNotOptimize(model.rowCount());
    }
    if (announced != StoreSize / UnreadEvery)
        state.SkipWithError("the unread count was not announced");
}
BENCHMARK(BM_FillTabFromFullStore)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_StableSortOfTheSameMessages(benchmark::State& state)
{
    QVector<MessagePointer> const messages = FullStore();
    for (auto _ : state)
    {
        std::vector<std::pair<qint64, MessagePointer>> rows;
        rows.reserve(messages.size());
        for (MessagePointer const& message : messages)
            rows.emplace_back(message->GetTimeStamp().GetSeconds(), message);
        std::stable_sort(rows.begin(), rows.end(),
                         [](auto const& a, auto const& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_StableSortOfTheSameMessages)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_AddOneByOneTenthOfTheStore(benchmark::State& state)
{
    QVector<MessagePointer> const messages = FullStore().mid(0, StoreSize / 10);
    for (auto _ : state)
    {
        VltDetailedMessageTableModel model;
        for (MessagePointer const& message : messages)
            model.addNetworkMessage(message);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_AddOneByOneTenthOfTheStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

namespace {

void BM_RemoveFiftyOneByOneFromTheFullStore(benchmark::State& state)
{
    QVector<MessagePointer> const messages = FullStore();
    for (auto _ : state)
    {
        state.PauseTiming();
        VltDetailedMessageTableModel model;
        model.updateNetworkMessages(messages);
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i)
            model.removeNetworkMessage(QString::number(i * 97));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_RemoveFiftyOneByOneFromTheFullStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
