#include "ModemLink/Network/Private/Facilities/ModemDialer.h"

#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Basis/System/ThreadName.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"
#include "ModemLink/Network/Private/Facilities/PppdFiles.h"
#include "ModemLink/Network/Private/Facilities/PppdProcess.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

char const* const OptionsFileName = "options";
char const* const ChatFileName = "chat";

std::atomic<long long> stopGraceMilliseconds{10000};

} // namespace

QString ModemDialer::ShortName()
{
    return System::Type::GetShortName<ModemDialer>();
}

QString ModemDialer::GetPppdProgram()
{
    return System::Settings::GetGlobalString("PppdProgram", "/usr/sbin/pppd");
}

void ModemDialer::SetStopGracePeriod(std::chrono::milliseconds grace)
{
    stopGraceMilliseconds = grace.count();
}

ModemDialer::ModemDialer() : phase_(Phase::Idle)
{
}

ModemDialer::ModemDialer(QString const& dataPort) : phase_(Phase::Idle)
{
    LOG_INFO(ShortName() << "::ModemDialer(dataPort = " << dataPort << ")");
    QString const program = GetPppdProgram();
    if (!QFileInfo::exists(dataPort))
        return;
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0)
    {
        LOG_WARN(ShortName() << ": The PPP program cannot be run: " << program);
        return;
    }
    System::CriticalSectionLock guard(lock_);
    dataPort_ = dataPort;
    LOG_INFO(ShortName() << ": Device opened: " << dataPort);
}

ModemDialer::~ModemDialer()
{
    CloseDevice();
}

bool ModemDialer::IsInitialized()
{
    System::CriticalSectionLock guard(lock_);
    return !dataPort_.isEmpty();
}

bool ModemDialer::IsConnected()
{
    System::CriticalSectionLock guard(lock_);
    return !dataPort_.isEmpty() && process_ && !adapterId_.isEmpty();
}

bool ModemDialer::Connect()
{
    LOG_INFO(ShortName() << "::Connect()");
    System::CriticalSectionLock guard(lock_);
    if (dataPort_.isEmpty())
        return false;
    if (process_)
        return phase_ == Phase::Connecting || phase_ == Phase::Up;
    for (QString const* value : {&dataPort_, &number_, &userName_, &password_})
    {
        if (FramingCharacters::IsFound(*value))
        {
            LOG_WARN(ShortName() << ": The port, number, user name or password holds a framing character; not dialling");
            return false;
        }
    }
    LOG_INFO(ShortName() << ": Connecting device " << dataPort_ << "...");
    std::shared_ptr<PppdProcess> process = StartPppd(dataPort_, number_, userName_, password_);
    if (!process)
        return false;
    ReapWatchers();
    process_ = process;
    phase_ = Phase::Connecting;
    auto flags = std::make_shared<WatcherFlags>();
    watchers_.push_back({std::thread(&ModemDialer::Watch, this, process, flags), flags});
    LOG_INFO(ShortName() << ": Connecting started, pppd " << process->GetPid());
    return true;
}

std::shared_ptr<PppdProcess> ModemDialer::StartPppd(QString const& dataPort, QString const& number,
                                                    QString const& userName, QString const& password)
{
    std::unique_ptr<PppdRunFolder> folder(new PppdRunFolder);
    if (!folder->Create(System::RuntimePaths::GetPipeDirectory()))
        return nullptr;
    QString const chatPath = folder->FilePath(ChatFileName);
    QString const optionsPath = folder->FilePath(OptionsFileName);
    // pppd hands the connect line to a shell: it holds our own plain words only.
    if (!PppdFiles::IsPlainPath(chatPath))
    {
        LOG_ERROR(ShortName() << ": The run folder cannot be named on a command line: " << folder->GetPath());
        return nullptr;
    }
    if (!folder->WriteSecretFile(ChatFileName, PppdFiles::MakeChat(number)) ||
        !folder->WriteSecretFile(OptionsFileName, PppdFiles::MakeOptions(dataPort, userName, password, chatPath)))
        return nullptr;
    auto process = std::make_shared<PppdProcess>(std::move(folder));
    if (!process->Start(GetPppdProgram(), {"file", optionsPath}))
        return nullptr;
    return process;
}

void ModemDialer::Watch(std::shared_ptr<PppdProcess> process, std::shared_ptr<WatcherFlags> flags)
{
    System::ThreadName::SetCurrent(ShortName() + "::Watch()");
    pid_t const pid = process->GetPid();
    for (;;)
    {
        PppdProcess::Event const event = process->WaitEvent();
        switch (event.kind)
        {
        case PppdProcess::Event::Ready:
        {
            bool isUp = false;
            {
                System::CriticalSectionLock guard(lock_);
                if (process_ == process && phase_ == Phase::Connecting)
                {
                    phase_ = Phase::Up;
                    adapterId_ = PppdFiles::InterfaceName;
                    isUp = true;
                }
            }
            if (!isUp)
                break;
            LOG_INFO(ShortName() << ": Connected on " << PppdFiles::InterfaceName << ", pppd " << pid);
            if (!Connected.IsEmpty())
                Connected();
            // The dialer may be gone: its last owner can drop it from the event.
            if (flags->orphaned.load())
                return;
            break;
        }
        case PppdProcess::Event::ForeignNotice:
            LOG_WARN(ShortName() << ": Notification from process " << event.value << " ignored; pppd is " << pid);
            break;
        case PppdProcess::Event::Exited:
        {
            LOG_INFO(ShortName() << ": pppd " << pid << " ended: " << PppdProcess::DescribeExit(event.value));
            {
                System::CriticalSectionLock guard(lock_);
                process_.reset();
                phase_ = Phase::Idle;
                adapterId_.clear();
            }
            // The run folder goes before anyone hears of the end.
            process.reset();
            LOG_INFO(ShortName() << ": Disconnected, pppd " << pid);
            // The last use of the dialer: a subscriber may end it from here.
            if (!Disconnected.IsEmpty())
                Disconnected();
            flags->finished.store(true);
            return;
        }
        }
    }
}

void ModemDialer::ReapWatchers()
{
    for (auto it = watchers_.begin(); it != watchers_.end();)
    {
        if (it->flags->finished.load() && it->thread.get_id() != std::this_thread::get_id())
        {
            it->thread.join();
            it = watchers_.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool ModemDialer::Disconnect()
{
    LOG_INFO(ShortName() << "::Disconnect()");
    System::CriticalSectionLock guard(lock_);
    if (!process_)
        return false;
    if (phase_ == Phase::Stopping)
        return true;
    LOG_INFO(ShortName() << ": Disconnecting, pppd " << process_->GetPid() << "...");
    phase_ = Phase::Stopping;
    process_->Stop(std::chrono::milliseconds(stopGraceMilliseconds.load()));
    return true;
}

void ModemDialer::CloseDevice()
{
    QString dataPort;
    {
        System::CriticalSectionLock guard(lock_);
        dataPort = dataPort_;
    }
    if (dataPort.isEmpty())
        return;
    Disconnect();
    std::vector<Watcher> watchers;
    {
        System::CriticalSectionLock guard(lock_);
        watchers.swap(watchers_);
        dataPort_.clear();
    }
    for (Watcher& watcher : watchers)
    {
        // From a subscriber on the watcher itself: it touches nothing after the event.
        if (watcher.thread.get_id() == std::this_thread::get_id())
        {
            watcher.flags->orphaned.store(true);
            watcher.thread.detach();
        }
        else
        {
            watcher.thread.join();
        }
    }
    LOG_INFO(ShortName() << ": Device closed: " << dataPort);
}

void ModemDialer::CheckExternalConnection()
{
    // Every link of ours is a pppd we started: there is nothing outside to adopt.
}

QString ModemDialer::GetAdapterId()
{
    System::CriticalSectionLock guard(lock_);
    return adapterId_;
}

bool ModemDialer::TryGetConnectionStatistics(unsigned int& bytesReceived, unsigned int& bytesSent)
{
    bytesReceived = 0;
    bytesSent = 0;
    QString const name = GetAdapterId();
    long long received = 0;
    long long sent = 0;
    if (name.isEmpty() || !NetworkInterfaceFiles::TryReadByteCounters(name, received, sent))
        return false;
    bytesReceived = static_cast<unsigned int>(received & 0xffffffffLL);
    bytesSent = static_cast<unsigned int>(sent & 0xffffffffLL);
    return true;
}

void ModemDialer::SetPdpContextParameters(QString const&, QString const&)
{
    // The controller sends the PDP context; a dial-up takes none from here.
}

void ModemDialer::SetDialParams(QString const& number, QString const& userName, QString const& password)
{
    System::CriticalSectionLock guard(lock_);
    number_ = number;
    userName_ = userName;
    password_ = password;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
