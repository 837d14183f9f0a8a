#pragma once

#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/Private/Facilities/Connector.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The data connector of the maker's modems in NDIS mode, over the maker's NDIS
// library, which reports the link through one status callback. The newest
// connector receives it; a connector is never called back once its destructor
// has returned, and no lock is held while an event runs.
class HuaweiNdisApi;

class HuaweiNdisManager : public Connector
{
public:
    HuaweiNdisManager();
    ~HuaweiNdisManager() override;

    bool IsInitialized() override;
    bool IsConnected() override;
    bool Connect() override;
    bool Disconnect() override;
    void CheckExternalConnection() override;
    QString GetAdapterId() override;
    bool TryGetConnectionStatistics(unsigned int& bytesReceived, unsigned int& bytesSent) override;
    void SetPdpContextParameters(QString const& pdpType, QString const& apn) override;
    void SetDialParams(QString const& number, QString const& userName, QString const& password) override;

    // Hands the credentials to the maker's companion process; it has no port here.
    bool CheckAllEthernetDevice();

    // Binds the library under the folder for every later connector.
    static void LoadHuaweiNdisLibrary(QString const& directory);

    // The block NdisConnect takes.
    static QByteArray MakeConnectParameters(QString const& apn, QString const& userName, QString const& password);

    static QString NdisStatusToString(int status);
    static QString NdisReasonToString(int reason);

private:
    static QString ShortName();
    static void NdisConnStatusCallbackEx(int status, int reason);
    void ProcessNdisConnStatusCallbackEx(int status, int reason);

    System::CriticalSection lock_;
    // Guarded by lock_.
    bool isInitialized_;
    bool isConnected_;
    QString apn_;
    QString userName_;
    QString password_;
    // What this instance did to the library, to be undone by it alone; set in the constructor.
    QSharedPointer<HuaweiNdisApi> openedApi_;
    bool isRegistered_;
    // Callbacks running on this instance; guarded by the static lock.
    int runningCallbacks_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
