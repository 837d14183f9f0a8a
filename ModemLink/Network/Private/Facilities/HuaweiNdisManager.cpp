#include "ModemLink/Network/Private/Facilities/HuaweiNdisManager.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/HuaweiNdisApi.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const ConnectBlockSize = 1032;
int const ApnOffset = 512;
int const UserNameOffset = 768;
int const PasswordOffset = 896;
int const TextFieldSize = 128;
int const LastFieldOffset = 1028;
int32_t const LastFieldValue = 255;

std::mutex apiLock;
QSharedPointer<HuaweiNdisApi> huaweiNdisApi_;

QSharedPointer<HuaweiNdisApi> CurrentApi()
{
    std::lock_guard<std::mutex> guard(apiLock);
    return huaweiNdisApi_;
}

// Guards currentInstance_ and every instance's running callbacks.
std::mutex staticLock_;
std::condition_variable callbacksEnded;
HuaweiNdisManager* currentInstance_ = nullptr;
// The instance whose callback runs on this thread; cleared when it is destroyed there.
thread_local HuaweiNdisManager* callbackInstance = nullptr;

void WriteText(QByteArray* block, int offset, QString const& text)
{
    QByteArray const bytes = text.toLatin1().left(TextFieldSize - 1);
    std::memcpy(block->data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

QString HuaweiNdisManager::ShortName()
{
    return System::Type::GetShortName<HuaweiNdisManager>();
}

void HuaweiNdisManager::LoadHuaweiNdisLibrary(QString const& directory)
{
    QSharedPointer<HuaweiNdisApi> api(new HuaweiNdisApi(directory));
    std::lock_guard<std::mutex> guard(apiLock);
    huaweiNdisApi_ = api;
}

HuaweiNdisManager::HuaweiNdisManager()
    : isInitialized_(false), isConnected_(false), isRegistered_(false), runningCallbacks_(0)
{
    QSharedPointer<HuaweiNdisApi> const api = CurrentApi();
    if (!api || !api->IsInitialized())
        return;
    if (!api->NdisOpen())
    {
        LOG_ERROR(ShortName() << ": Cannot open NDIS");
        return;
    }
    openedApi_ = api;
    if (!api->NdisRegisterConnStatusCallbackEx(&HuaweiNdisManager::NdisConnStatusCallbackEx))
    {
        LOG_ERROR(ShortName() << ": Cannot register status callback");
        return;
    }
    {
        std::lock_guard<std::mutex> guard(staticLock_);
        isRegistered_ = true;
        currentInstance_ = this;
    }
    System::CriticalSectionLock guard(lock_);
    isInitialized_ = true;
}

HuaweiNdisManager::~HuaweiNdisManager()
{
    {
        std::unique_lock<std::mutex> guard(staticLock_);
        if (currentInstance_ == this)
            currentInstance_ = nullptr;
        if (callbackInstance == this)
            callbackInstance = nullptr; // destroyed from its own callback: that one must not touch it again
        else
            callbacksEnded.wait(guard, [this]() { return runningCallbacks_ == 0; });
    }
    if (!openedApi_)
        return;
    if (isRegistered_ && !openedApi_->NdisUnRegisterCallbackEx(&HuaweiNdisManager::NdisConnStatusCallbackEx))
        LOG_WARN(ShortName() << ": Cannot unregister status callback");
    if (!openedApi_->NdisClose())
        LOG_WARN(ShortName() << ": Cannot close NDIS");
}

bool HuaweiNdisManager::IsInitialized()
{
    System::CriticalSectionLock guard(lock_);
    return isInitialized_;
}

bool HuaweiNdisManager::IsConnected()
{
    System::CriticalSectionLock guard(lock_);
    return isConnected_;
}

QByteArray HuaweiNdisManager::MakeConnectParameters(QString const& apn, QString const& userName,
                                                    QString const& password)
{
    QByteArray block(ConnectBlockSize, '\0');
    WriteText(&block, ApnOffset, apn);
    WriteText(&block, UserNameOffset, userName);
    WriteText(&block, PasswordOffset, password);
    block.replace(LastFieldOffset, sizeof LastFieldValue, reinterpret_cast<char const*>(&LastFieldValue),
                  sizeof LastFieldValue);
    return block;
}

bool HuaweiNdisManager::Connect()
{
    QSharedPointer<HuaweiNdisApi> const api = CurrentApi();
    if (!api)
        return false;
    if (!api->IsInitialized())
    {
        LOG_ERROR(ShortName() << ": Called Connect when Huawei NDIS API is not initialized");
        return false;
    }
    CheckAllEthernetDevice();
    QByteArray block;
    {
        System::CriticalSectionLock guard(lock_);
        block = MakeConnectParameters(apn_, userName_, password_);
    }
    bool const isStarted = api->NdisConnect(block.data());
    // The block holds the password.
    block.fill('\0');
    return isStarted;
}

bool HuaweiNdisManager::CheckAllEthernetDevice()
{
    LOG_INFO(ShortName() << "::CheckAllEthernetDevice()");
    // The companion process has no counterpart here: the credentials stay in this process.
    LOG_WARN("CheckAllEthernetDevice(): Connect to HuaweiMobilePort Failed");
    return true;
}

bool HuaweiNdisManager::Disconnect()
{
    QSharedPointer<HuaweiNdisApi> const api = CurrentApi();
    if (!api)
        return false;
    if (!api->IsInitialized())
    {
        LOG_ERROR(ShortName() << ": Called Disconnect when Huawei NDIS API is not initialized");
        return false;
    }
    api->NdisDisconnect();
    return true;
}

void HuaweiNdisManager::CheckExternalConnection()
{
    QSharedPointer<HuaweiNdisApi> const api = CurrentApi();
    if (!api)
        return;
    if (!api->IsInitialized())
    {
        LOG_ERROR(ShortName() << ": Called CheckExternalConnection when Huawei NDIS API is not initialized");
        return;
    }
    bool const isConnected = api->NdisGetConnState() == 1;
    System::CriticalSectionLock guard(lock_);
    isConnected_ = isConnected;
}

QString HuaweiNdisManager::GetAdapterId()
{
    // The device finds the NDIS network interface by itself.
    return QString();
}

bool HuaweiNdisManager::TryGetConnectionStatistics(unsigned int&, unsigned int&)
{
    return false;
}

void HuaweiNdisManager::SetPdpContextParameters(QString const&, QString const& apn)
{
    System::CriticalSectionLock guard(lock_);
    apn_ = apn;
}

void HuaweiNdisManager::SetDialParams(QString const&, QString const& userName, QString const& password)
{
    System::CriticalSectionLock guard(lock_);
    userName_ = userName;
    password_ = password;
}

void HuaweiNdisManager::NdisConnStatusCallbackEx(int status, int reason)
{
    HuaweiNdisManager* instance = nullptr;
    {
        std::lock_guard<std::mutex> guard(staticLock_);
        instance = currentInstance_;
        if (instance != nullptr)
            ++instance->runningCallbacks_;
    }
    if (instance == nullptr)
    {
        LOG_WARN("NdisConnStatusCallbackEx is called when no instance of HuaweiNdisManager is available");
        return;
    }
    HuaweiNdisManager* const outer = callbackInstance;
    callbackInstance = instance;
    try
    {
        instance->ProcessNdisConnStatusCallbackEx(status, reason);
    }
    catch (...)
    {
        // Nothing goes back into the library.
    }
    bool const isAlive = callbackInstance == instance;
    callbackInstance = outer;
    if (!isAlive)
        return;
    {
        std::lock_guard<std::mutex> guard(staticLock_);
        --instance->runningCallbacks_;
    }
    callbacksEnded.notify_all();
}

void HuaweiNdisManager::ProcessNdisConnStatusCallbackEx(int status, int reason)
{
    LOG_INFO(ShortName() << "::ProcessNdisConnStatusCallbackEx(status = " << NdisStatusToString(status)
                         << ", reason = " << NdisReasonToString(reason) << ")");
    switch (status)
    {
    case 0:
    {
        {
            System::CriticalSectionLock guard(lock_);
            isConnected_ = false;
        }
        if (!Disconnected.IsEmpty())
            Disconnected();
        break;
    }
    case 1:
    {
        {
            System::CriticalSectionLock guard(lock_);
            isConnected_ = true;
        }
        if (!Connected.IsEmpty())
            Connected();
        break;
    }
    case 2:
    case 3:
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(status);
    }
}

QString HuaweiNdisManager::NdisStatusToString(int status)
{
    switch (status)
    {
    case 0:
        return "kQMIDisconnected";
    case 1:
        return "kQMIConnected";
    case 2:
        return "kQMIConnecting";
    case 3:
        return "kQMIDisconnecting";
    default:
        UNEXPECTED_SWITCH_VALUE(status);
    }
}

QString HuaweiNdisManager::NdisReasonToString(int reason)
{
    switch (reason)
    {
    case 0:
        return "NDIS_Disconnected";
    case 1:
        return "NDIS_Web_Disconnected";
    case -1:
        return "NDIS_Unknow";
    default:
        UNEXPECTED_SWITCH_VALUE(reason);
    }
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
