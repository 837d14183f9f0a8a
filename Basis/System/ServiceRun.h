#pragma once

// The runner of a service program, a template over the service class (which
// has a static GetInstance()); included by the program's main.
#include "Basis/System/Delegate.h"
#include "Basis/System/Service.h"
#include "Basis/System/SystemNotifications.h"
#include "Basis/System/Type.h"

#include <QCoreApplication>
#include <csignal>

namespace Zorv {
namespace System {

template <typename T>
unsigned Service::Run()
{
    Service* const service = T::GetInstance();
    SystemNotifications::Handlers handlers;
    handlers.deviceInserted = [service](QString const& path) {
        service->invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryT1<void, QString>(
            SynchronizeInvoke::Asynchronous, Delegate<void(QString)>(service, &Service::Invoker_OnGlobalDeviceInserted),
            path));
    };
    handlers.deviceRemoved = [service](QString const& path) {
        service->invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryT1<void, QString>(
            SynchronizeInvoke::Asynchronous, Delegate<void(QString)>(service, &Service::Invoker_OnGlobalDeviceRemoved),
            path));
    };
    handlers.ipAddressChanged = [service]() {
        service->invoker_->InvokeEntry(new SynchronizeInvoke::ThreadMethodEntryT0<void>(
            SynchronizeInvoke::Asynchronous, Delegate<void()>(service, &Service::Invoker_OnGlobalIpAddressChanged)));
    };
    bool const watchDevices = (service->capabilities_ & CAPABILITY_DeviceChanges) != 0;
    bool const watchAddresses = (service->capabilities_ & CAPABILITY_IpAddressChanges) != 0;
    {
        CriticalSectionLock guard(service->lock_);
        service->invoker_ =
            QSharedPointer<SingleThreadSynchronizeInvoke>::create(Type::GetShortName<T>() + "::Invoker");
        if (watchDevices || watchAddresses)
            service->notifications_ = QSharedPointer<SystemNotifications>::create(handlers, watchDevices, watchAddresses);
    }
    // SIGTERM is blocked in every thread (BlockTerminationSignal); this one takes it.
    QSharedPointer<AsyncResult<void>> const termination =
        Delegate<void()>(&Service::TerminationThreadRoutine<T>).BeginInvoke();

    service->invoker_->InvokeNowOrSync(Delegate<void()>(service, &Service::Invoker_OnStart));
    {
        // A stop that came during the start finds no thread to wait for, and none starts after it.
        CriticalSectionLock guard(service->lock_);
        if (service->notifications_ && !service->notifications_->IsStopRequested())
            service->notificationResult_ = Delegate<void()>(&Service::SystemNotificationsThreadRoutine<T>).BeginInvoke();
    }
    unsigned const result = static_cast<unsigned>(QCoreApplication::exec());
    termination->EndInvoke();
    return result;
}

template <typename T>
void Service::TerminationThreadRoutine()
{
    SynchronizeInvoke::SetCurrentThreadName(Type::GetShortName<T>() + "::SigtermRoutine()");
    SigtermRoutine<T>(WaitForTerminationSignal());
}

template <typename T>
void Service::SigtermRoutine(int)
{
    RequestStop();
    Service* const service = T::GetInstance();
    QSharedPointer<AsyncResult<void>> notificationResult;
    {
        CriticalSectionLock guard(service->lock_);
        if (service->notifications_)
            service->notifications_->Stop();
        notificationResult = service->notificationResult_;
    }
    if (notificationResult)
        notificationResult->EndInvoke();
    service->invoker_->InvokeNowOrSync(Delegate<void()>(service, &Service::Invoker_OnStop));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
}

template <typename T>
void Service::SystemNotificationsThreadRoutine()
{
    SynchronizeInvoke::SetCurrentThreadName(Type::GetShortName<T>() + "::SystemNotificationsThreadRoutine()");
    QSharedPointer<SystemNotifications> notifications;
    {
        CriticalSectionLock guard(T::GetInstance()->lock_);
        notifications = T::GetInstance()->notifications_;
    }
    notifications->Run();
}

} // namespace System
} // namespace Zorv
