#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/AtHelperPatterns.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"
#include "ModemLink/Network/Private/Facilities/AtTimeBase.h"

#include <utility>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using namespace AtHelperPatterns;
using System::Environment;

namespace {

// A USSD string carries at most 182 characters, 728 hex digits in UCS2: a
// quote still open past this many characters never closes.
int const MaxOpenTextCharacters = 2048;

void WarnNotPermitted()
{
    LOG_WARN(AtHelper::ShortName() << ": stopping current read action: operation not permitted");
}

} // namespace

QStringList AtHelper::ReadPortData(QRegularExpression const& endPattern, QRegularExpression const& dataPattern,
                                   int timeout, int linesAfterData)
{
    QStringList reply;
    if (!IsOperationPermitted())
    {
        WarnNotPermitted();
        return reply;
    }
    int64_t const allowed = static_cast<int64_t>(timeout) * AtTimeBase::Default.GetSecondMilliseconds();
    int64_t spent = 0;
    bool finished = false;
    do
    {
        uint32_t const roundStart = Environment::GetTickCount();
        if (!ReadRound(endPattern, dataPattern, linesAfterData, &reply, &finished) || finished)
            return reply;
        spent += static_cast<uint32_t>(Environment::GetTickCount() - roundStart);
    } while (spent < allowed);
    return reply;
}

void AtHelper::ReadPortData()
{
    ReadPortData(QRegularExpression(), QRegularExpression(), 0, 0);
}

bool AtHelper::ReadRound(QRegularExpression const& endPattern, QRegularExpression const& dataPattern,
                         int linesAfterData, QStringList* reply, bool* finished)
{
    if (!IsOperationPermitted())
    {
        WarnNotPermitted();
        return false;
    }
    if (!port_.IsOpen())
    {
        LOG_WARN(ShortName() << ": reading data from a closed port");
        return false;
    }
    int waiting = port_.BytesAvailable();
    if (waiting < 0)
    {
        LOG_WARN(ShortName() << ": bytesAvailable returned error");
        ClosePort();
        OnReadFailed();
        return false;
    }
    int linesToTake = 0;
    if (waiting > readBuffer_.size())
        readBuffer_.resize(waiting);
    for (;;)
    {
        int const count =
            port_.ReadLine(readBuffer_.data(), readBuffer_.size() - 1, AtTimeBase::Default.GetRoundMilliseconds());
        if (count < 0)
        {
            // A hang-up ends here too: an unplugged modem is a failed read, not an empty one.
            LOG_WARN(ShortName() << ": Error reading from COM port");
            OnReadFailed();
            ClosePort();
            return false;
        }
        QString const line = QString::fromLatin1(readBuffer_.constData(), count).trimmed();
        if (!line.isEmpty())
        {
            LogComString("    READ: ", line);
            for (QString const& whole : CompleteLines(line))
                SortLine(whole, endPattern, dataPattern, linesAfterData, &linesToTake, reply, finished);
        }
        if (count == 0 || port_.BytesAvailable() <= 0)
            return true;
    }
}

QStringList AtHelper::CompleteLines(QString const& line)
{
    bool const isOpening = openText_.isEmpty() && AtPattern::Matches(REGEXP_AT_MULTILINE_TEXT, line);
    if (openText_.isEmpty() && !isOpening)
        return {line};
    // A final result ends a text that never closes, and is read as itself.
    if (!isOpening && AtPattern::Matches(REGEXP_AT_STATUS, line))
    {
        LOG_WARN(ShortName() << ": quoted text not closed before: " << line);
        return {std::exchange(openText_, QString()), line};
    }
    openText_ += isOpening ? line : '\n' + line;
    if (openText_.count('"') % 2 != 0 && openText_.size() <= MaxOpenTextCharacters)
        return {};
    if (openText_.size() > MaxOpenTextCharacters)
        LOG_WARN(ShortName() << ": quoted text not closed within " << MaxOpenTextCharacters << " characters");
    return {std::exchange(openText_, QString())};
}

void AtHelper::SortLine(QString const& line, QRegularExpression const& endPattern,
                        QRegularExpression const& dataPattern, int linesAfterData, int* linesToTake,
                        QStringList* reply, bool* finished)
{
    if (AtPattern::Matches(endPattern, line))
    {
        reply->append(line);
        *finished = true;
    }
    else if (AtPattern::Matches(dataPattern, line))
    {
        reply->append(line);
        *linesToTake = linesAfterData;
    }
    else if (*linesToTake > 0)
    {
        reply->append(line);
        --*linesToTake;
    }
    else
        OnUnsolicitedStringRead(line);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
