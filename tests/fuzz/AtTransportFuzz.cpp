// Feeds arbitrary bytes to the serial AT transport as a modem's answer on a
// pseudo-terminal: the port's line reading, the sorting of each line into the
// reply or the unsolicited stream, lines joined over an open quote, and the
// masking of secret commands and their echo. An odd answer may end a command
// without OK, never crash it or show a code.
#include "ModemLink/Network/Private/Facilities/AtHelper.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"

#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using Zorv::Network::Private::Facilities::AtHelper;
using Zorv::Network::Private::Facilities::AtTimeBase;

namespace {

// A pty's input queue holds 4 KiB: the whole answer is there before the command goes.
size_t const MaxAnswerBytes = 4000;
char const Code[] = "86421357";

// The modem's end of a fresh pseudo-terminal, and the path of the port.
int OpenModemEnd(QString* port)
{
    int const master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        return -1;
    char const* name = ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    if (name == nullptr)
    {
        ::close(master);
        return -1;
    }
    *port = QString::fromLocal8Bit(name);
    return master;
}

void WriteAll(int fd, uint8_t const* data, size_t size)
{
    while (size > 0)
    {
        ssize_t const written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// The exchanges that send the code, chosen by the first byte.
bool IsSecret(uint8_t kind)
{
    return kind % 5 == 0 || kind % 5 == 2;
}

// One exchange of each kind the controller uses, chosen by the first byte.
void Exchange(AtHelper& helper, uint8_t kind)
{
    QString const secret = QString("AT+CPIN=\"%1\"").arg(Code);
    int errorCode = 0;
    switch (kind % 5)
    {
    case 0:
        helper.DoSimpleCmd(secret, 1, AtHelper::AT_LOG_LEVEL_All);
        break;
    case 1:
        helper.RetrieveAllStrings("AT+CMGR=1", "^\\+CMGR:", 1, AtHelper::AT_LOG_LEVEL_Errors, &errorCode, true);
        break;
    case 2:
        helper.RetrieveSingleString(QString("AT+CLCK=\"SC\",1,\"%1\"").arg(Code), "^\\+CLCK:", 1,
                                    AtHelper::AT_LOG_LEVEL_All, &errorCode);
        break;
    case 3:
        helper.RetrieveAllStrings("AT+COPS=?", "^\\+COPS:|^\\s*[(,]", 1, AtHelper::AT_LOG_LEVEL_All, &errorCode,
                                  false);
        break;
    default:
        helper.ReadPortData();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > MaxAnswerBytes + 1)
        return 0;
    // Rounds of 1 ms and seconds of 5 ms: an answer without its end costs little.
    AtTimeBase::Default = AtTimeBase(1, 5);
    QString port;
    int const master = OpenModemEnd(&port);
    if (master < 0)
        return 0;
    {
        // A code that reached a trace or an unsolicited line.
        bool const isSecret = IsSecret(data[0]);
        auto const checkMasked = [isSecret](QString line) {
            if (isSecret && line.contains(QLatin1String(Code)))
                std::abort();
        };
        AtHelper helper(port, {}, checkMasked);
        // Without a listener the transport logs the line itself.
        if (data[0] & 0x80)
            helper.UnsolicitedStringRead.Add(checkMasked);
        if (helper.IsPortOpen())
        {
            WriteAll(master, data + 1, size - 1);
            Exchange(helper, data[0]);
        }
    }
    ::close(master);
    return 0;
}
