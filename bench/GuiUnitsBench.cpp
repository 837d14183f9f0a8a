// One burst shaped like a main-link statistics call: 34 property writes to a
// properties unit, a third of them changed, with 60 change subscribers, against
// 34 emissions of a Qt signal with 60 slots. Change handlers are collected
// afresh at each notification; the ratio of the two medians shows that cost.
#include "Basis/System/DynamicDelegate.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QObject>
#include <benchmark/benchmark.h>

using namespace Zorv::GuiUnits;

namespace {

int const Writes = 34;
int const Subscribers = 60;

int handled = 0;

void Handle(QString const&, QVariant const&)
{
    ++handled;
}

class Notifier : public QObject
{
    Q_OBJECT

signals:
    void propertyChanged(QString const& name, QVariant const& value);
};

void BM_PropertiesUnitBurst(benchmark::State& state)
{
    GuiUnitsTree::CreateInstance();
    auto* properties = new GuiPropertiesUnit("Properties");
    GuiUnitsTree::Root()["App"].AddChildUnit(properties);
    for (int i = 0; i < Subscribers; ++i)
    {
        GuiUnitsTree::Root()["App.Properties.Events.PropertyChanged"].AddChildUnit(new GuiPropertyChangeUnit(
            "Subscriber" + QString::number(i), QString(),
            Zorv::System::Delegate<void(QString const&, QVariant const&)>(&Handle)));
    }
    QStringList names;
    for (int i = 0; i < Writes; ++i)
        names << "Counter" + QString::number(i);
    int burst = 0;
    for (auto _ : state)
    {
        ++burst;
        // Every third counter moves on each burst; the others are written unchanged.
        for (int i = 0; i < Writes; ++i)
            properties->SetProperty(names.at(i), i % 3 == 0 ? burst : i);
    }
    GuiUnitsTree::DeleteInstance();
}
BENCHMARK(BM_PropertiesUnitBurst)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_QtSignalBurst(benchmark::State& state)
{
    Notifier notifier;
    for (int i = 0; i < Subscribers; ++i)
        QObject::connect(&notifier, &Notifier::propertyChanged, &Handle);
    QStringList names;
    for (int i = 0; i < Writes; ++i)
        names << "Counter" + QString::number(i);
    for (auto _ : state)
    {
        for (int i = 0; i < Writes; ++i)
            emit notifier.propertyChanged(names.at(i), QVariant(i));
    }
}
BENCHMARK(BM_QtSignalBurst)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace

#include "GuiUnitsBench.moc"
