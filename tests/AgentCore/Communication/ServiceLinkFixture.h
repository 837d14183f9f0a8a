#pragma once

#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/DynamicDelegate.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/WireBytes.h"

#include <QScopedPointer>
#include <QStringList>

namespace Zorv {
namespace Testing {

// Records every call of a unit (its arguments) into a list of texts.
class RecordingDelegate : public System::DynamicDelegateBase
{
public:
    RecordingDelegate(QString const& label, QStringList* calls, QList<QVariantList>* arguments)
        : label_(label), calls_(calls), arguments_(arguments)
    {}

    QVariant InvokeVariant(QList<QVariant> const& args, bool) override
    {
        QStringList texts;
        for (QVariant const& arg : args)
            texts << (arg.isValid() ? arg.toString() : "<invalid>");
        *calls_ << label_ + "(" + texts.join(",") + ")";
        if (arguments_ != nullptr)
            *arguments_ << args;
        return QVariant();
    }
    QScriptValue InvokeScriptable(QScriptEngine*, QList<QScriptValue> const&, bool) override { return {}; }
    QScriptValue InvokeScriptable(QScriptEngine*, QScriptValue const&) override { return {}; }

private:
    QString label_;
    QStringList* calls_;
    QList<QVariantList>* arguments_;
};

// The agent's side of the service link without the application object: a GUI
// invoker in the interface registry, the two properties units, and a bare
// listener on the agent pipe playing the service.
class ServiceLinkFixture : public GuiApplicationFixture
{
protected:
    using ServiceProxy = Communication::ServiceProxy;
    using RemoteInvoker = Communication::RemoteInvoker;

    ServiceLinkFixture() : invoker_(new System::SynchronizeInvoke())
    {
        registry_ = dynamic_cast<Plugin::InterfaceContainer*>(Plugin::InterfaceProvider::GetInstance());
        if (registry_ == nullptr)
        {
            registry_ = new Plugin::InterfaceContainer();
            Plugin::InterfaceProvider::SetInstance(registry_);
        }
        registry_->AddInterface(invoker_.data());
        GuiUnits::GuiUnitsTree::CreateInstance();
        Node("App").AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
        Node("App.Update").AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
    }

    ~ServiceLinkFixture() override
    {
        ServiceProxy::TryDisconnect();
        service_.reset();
        invoker_->ProcessCallbacks(false);
        GuiUnits::GuiUnitsTree::DeleteInstance();
        registry_->RemoveInterface(Plugin::InterfaceProvider::GetInterfaceName<System::SynchronizeInvoke>());
    }

    static GuiUnits::GuiUnitsTreeNode& Node(QString const& path) { return GuiUnits::GuiUnitsTree::Root()[path]; }
    static GuiUnits::GuiPropertiesUnit& App() { return *Node("App.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>(); }
    static GuiUnits::GuiPropertiesUnit& Update()
    {
        return *Node("App.Update.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>();
    }

    // Notes every change of the properties unit at path as "name=value".
    void WatchProperties(QString const& unitPath)
    {
        System::Delegate<void(QString const&, QVariant const&)> const record(
            [this](QString const& name, QVariant const& value) {
                changes_ << name + "=" + (value.isValid() ? value.toString() : "<removed>");
            });
        Node(unitPath + ".Events.PropertyChanged")
            .AddChildUnit(new GuiUnits::GuiPropertyChangeUnit("watch", "", record));
    }

    // Notes every run of the unit at path (an event's child or an action).
    void Record(QString const& parentPath, QString const& id, QString const& label)
    {
        System::DynamicDelegate delegate;
        static_cast<QSharedPointer<System::DynamicDelegateBase>&>(delegate) =
            QSharedPointer<System::DynamicDelegateBase>(new RecordingDelegate(label, &units_, &unitArguments_));
        Node(parentPath).AddChildUnit(new GuiUnits::GuiActionUnit(id, delegate));
    }

    void RecordEvent(QString const& eventPath) { Record(eventPath, "record", eventPath.section('.', -1)); }

    // The service listens, the agent connects; the handshake is the first frame.
    QByteArray ConnectToService()
    {
        service_.reset(new RawPipePeer(ServiceProxy::PIPE_NAME));
        ServiceProxy::TryConnect(true);
        return service_->WaitForFrame();
    }

    // A one-way call from the service.
    static QByteArray Call(QString const& name, QByteArray const& arguments = QByteArray())
    {
        return WireBytes().Str(RemoteInvoker::ChannelName).I32(0).I32(0).Str(name).Raw(arguments).Get();
    }

    // Sends the calls and waits until the GUI thread has handled them all.
    void Push(QList<QByteArray> const& calls)
    {
        for (QByteArray const& call : calls)
            service_->SendFrame(call);
        QString const marker = "marker" + QString::number(++markers_);
        service_->SendFrame(Call("SetPhoneNumber", WireBytes().Str(marker)));
        ASSERT_TRUE(RunUntil([marker] { return App().GetPropertyVariant("PhoneNumber") == marker; }));
    }

    QStringList changes_;
    QStringList units_;
    QList<QVariantList> unitArguments_;
    QScopedPointer<RawPipePeer> service_;

private:
    QScopedPointer<System::SynchronizeInvoke> invoker_;
    Plugin::InterfaceContainer* registry_;
    int markers_ = 0;
};

} // namespace Testing
} // namespace Zorv
