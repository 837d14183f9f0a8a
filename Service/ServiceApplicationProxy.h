#pragma once

#include "Basis/Network/DeviceInfo.h"

#include <QMutex>
#include <QObject>
#include <QVariantMap>

namespace Zorv {
namespace Scripting {

// The "Application" object of the service's script plug-ins: the service log
// and the current main device's identity.
class ServiceApplicationProxy : public QObject
{
    Q_OBJECT

public:
    // Called on the main service's queue; scripts read on the plug-in thread.
    void setDeviceInfo(Network::DeviceInfo const& info);

signals:
    void deviceInfoChanged();

public slots:
    void log(QString const& msg);
    QVariantMap getDeviceInfo();

private:
    QMutex lock_;
    QVariantMap deviceInfo_;
};

} // namespace Scripting
} // namespace Zorv
