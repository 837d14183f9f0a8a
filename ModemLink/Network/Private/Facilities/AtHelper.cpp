#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

int const InitialBufferBytes = 1024;
// A write the port takes nothing of for this many read rounds has failed.
int const WriteStallRounds = 4;

} // namespace

QString AtHelper::ShortName()
{
    return System::Type::GetShortName<AtHelper>();
}

AtHelper::AtHelper(QString const& portName, System::Delegate<bool()> const& isOperationPermitted,
                   System::Delegate<void(QString)> const& logComString)
    : isOperationPermitted_(isOperationPermitted), logComString_(logComString), readBuffer_(InitialBufferBytes, '\0')
{
    OpenPort(portName);
}

AtHelper::~AtHelper()
{
    ClosePort();
}

void AtHelper::OpenPort(QString const& portName)
{
    // The lock depends only on the port's file name, wherever the device lives.
    portLock_.reset(new System::GlobalCriticalSection("ZorvLCK_" + QFileInfo(portName).fileName()));
    if (!portLock_->TryLock())
    {
        LOG_ERROR("Could not obtain a global lock for the " << portName << " port");
        return;
    }
    LOG_INFO(ShortName() << ": Opening port: " << portName);
    if (!port_.Open(portName))
    {
        LOG_ERROR(ShortName() << ": Opening port: " << portName << " failed");
        return;
    }
    if (!port_.SetExclusive())
    {
        int const error = errno;
        LOG_WARN(ShortName() << ": Cannot set TIOCEXCL for: " << portName
                             << ", error: " << System::SystemErrorText(error));
    }
    for (QString const& setting : port_.ApplyLineSettings())
        LOG_WARN(ShortName() << ": The port " << portName << " refused the line setting: " << setting);
    WatchPort();
}

bool AtHelper::IsPortOpen() const
{
    return port_.IsOpen();
}

bool AtHelper::IsOperationPermitted() const
{
    return isOperationPermitted_.IsEmpty() || isOperationPermitted_.Invoke();
}

bool AtHelper::WriteData(QString const& data, bool appendLineEnd)
{
    if (!IsOperationPermitted())
    {
        LOG_WARN(ShortName() << ": stopping current write action: operation not permitted");
        return false;
    }
    if (!port_.IsOpen())
    {
        LOG_WARN(ShortName() << ": writing data to a closed port");
        return false;
    }
    secretMask_.SetCommand(data);
    QByteArray bytes = data.toUtf8();
    if (appendLineEnd)
        bytes.append("\r\n");
    // A short write goes on with the rest: a cut command or PDU is no success.
    if (port_.WriteAll(bytes, WriteStallRounds * AtTimeBase::Default.GetRoundMilliseconds()) < 0)
    {
        LOG_WARN(ShortName() << ": Error writing to COM port");
        OnWriteFailed();
        ClosePort();
        return false;
    }
    LogComString("    WRITE: ", data);
    return true;
}

void AtHelper::OnUnsolicitedStringRead(QString const& line)
{
    // The echo of a secret command may land here: nobody downstream needs its codes.
    QString const masked = secretMask_.Mask(line);
    if (UnsolicitedStringRead.IsEmpty())
    {
        LOG_WARN("Skipping response from COM: " << masked);
        return;
    }
    UnsolicitedStringRead(masked);
}

void AtHelper::OnReadFailed()
{
    if (ReadFailed.IsEmpty())
        LOG_WARN(ShortName() << ": ReadFailed event is empty");
    else
        ReadFailed();
}

void AtHelper::OnWriteFailed()
{
    if (WriteFailed.IsEmpty())
        LOG_WARN(ShortName() << ": WriteFailed event is empty");
    else
        WriteFailed();
}

void AtHelper::LogComString(char const* marker, QString const& text)
{
    if (!logComString_.IsEmpty())
        logComString_.Invoke(QLatin1String(marker) + secretMask_.Mask(text));
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
