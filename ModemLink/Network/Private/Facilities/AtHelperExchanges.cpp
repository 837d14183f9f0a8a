#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/Facilities/AtHelperLogger.h"
#include "ModemLink/Network/Private/Facilities/AtHelperPatterns.h"
#include "ModemLink/Network/Private/Facilities/AtPattern.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

bool EndsInOk(QStringList const& lines)
{
    return !lines.isEmpty() && AtPattern::Matches(AtHelperPatterns::REGEXP_AT_OK, lines.last());
}

bool EndsInError(QStringList const& lines)
{
    if (lines.isEmpty())
        return false;
    for (QRegularExpression const* pattern :
         {&AtHelperPatterns::REGEXP_AT_CME_ERROR, &AtHelperPatterns::REGEXP_AT_CMS_ERROR,
          &AtHelperPatterns::REGEXP_AT_ERROR})
    {
        if (AtPattern::Matches(*pattern, lines.last()))
            return true;
    }
    return false;
}

// 0 when the last line carries no error, its number for a CME or CMS error, 100 for ERROR.
int ErrorCodeOf(QStringList const& lines)
{
    if (lines.isEmpty())
        return 0;
    QString const& last = lines.last();
    for (QRegularExpression const* pattern :
         {&AtHelperPatterns::REGEXP_AT_CME_ERROR, &AtHelperPatterns::REGEXP_AT_CMS_ERROR})
    {
        if (AtPattern::Matches(*pattern, last))
            return AtPattern::Strip(last, *pattern).toInt();
    }
    return AtPattern::Matches(AtHelperPatterns::REGEXP_AT_ERROR, last) ? 100 : 0;
}

} // namespace

void AtHelper::RemoveEcho(QStringList* lines, QString const& command)
{
    lines->removeOne(command);
}

QString AtHelper::Summarize(QStringList const& lines) const
{
    QStringList masked;
    for (QString const& line : lines)
        masked.append(secretMask_.Mask(line));
    return masked.join("; ");
}

bool AtHelper::Exchange(char const* operation, QString const& command, QString const& shown,
                        QRegularExpression const& dataPattern, int timeout, int linesAfterData, AtHelperLogger* summary,
                        QStringList* lines)
{
    QString const marker = QLatin1String(operation) + ": ";
    LogComString(">>>", marker + shown);
    bool const written = WriteData(command, true);
    if (written)
    {
        *lines = ReadPortData(AtHelperPatterns::REGEXP_AT_STATUS, dataPattern, timeout, linesAfterData);
        RemoveEcho(lines, command);
    }
    else
        summary->SetOutcome(shown + ": writing to COM port failed", true);
    LogComString("<<<", marker + shown);
    ResumeWatch();
    return written;
}

bool AtHelper::DoSimpleCmd(QString const& command, int timeout, AT_LOG_LEVEL logLevel)
{
    QString const shown = AtSecretMask::MaskCommand(command);
    AtHelperLogger summary(shown, logLevel);
    QStringList lines;
    if (!Exchange("DoSimpleCmd", command, shown, QRegularExpression(), timeout, 0, &summary, &lines))
        return false;
    if (EndsInOk(lines))
    {
        summary.SetOutcome(shown + ": returned OK", false);
        return true;
    }
    if (summary.Writes(true))
        summary.SetOutcome(shown + ": no OK reply, returned: " + Summarize(lines), true);
    return false;
}

QStringList AtHelper::RetrieveAllStrings(QString const& command, QRegularExpression const& dataPattern, int timeout,
                                         AT_LOG_LEVEL logLevel, int* errorCode, bool takeLineAfterData,
                                         bool* isError)
{
    QString const shown = AtSecretMask::MaskCommand(command);
    AtHelperLogger summary(shown, logLevel);
    if (errorCode != nullptr)
        *errorCode = 0;
    if (isError != nullptr)
        *isError = false;
    QStringList lines;
    if (!Exchange("RetrieveAllStrings", command, shown, dataPattern, timeout, takeLineAfterData ? 1 : 0, &summary, &lines))
        return lines;
    if (errorCode != nullptr)
        *errorCode = ErrorCodeOf(lines);
    if (isError != nullptr)
        *isError = EndsInError(lines);
    bool const ok = EndsInOk(lines);
    if (summary.Writes(!ok))
        summary.SetOutcome(shown + (ok ? ": returned: " : ": no OK reply, returned: ") + Summarize(lines), !ok);
    return lines;
}

QStringList AtHelper::RetrieveAllStrings(QString const& command, QString const& dataPattern, int timeout,
                                         AT_LOG_LEVEL logLevel, int* errorCode, bool takeLineAfterData,
                                         bool* isError)
{
    return RetrieveAllStrings(command, AtPattern::Make(dataPattern), timeout, logLevel, errorCode,
                              takeLineAfterData, isError);
}

QString AtHelper::RetrieveSingleString(QString const& command, QRegularExpression const& pattern, int timeout,
                                       AT_LOG_LEVEL logLevel, int* errorCode, bool* isError)
{
    QStringList const lines = RetrieveAllStrings(command, pattern, timeout, logLevel, errorCode, false, isError);
    for (QString const& line : lines)
    {
        if (AtPattern::Matches(pattern, line))
            return line;
    }
    if (logLevel != AT_LOG_LEVEL_None)
        LOG_ERROR(System::Type::GetShortName<AtHelper>()
                  << ": pattern: " << pattern.pattern() << " is missing in data: " << Summarize(lines));
    return QString();
}

QString AtHelper::RetrieveSingleString(QString const& command, QString const& pattern, int timeout,
                                       AT_LOG_LEVEL logLevel, int* errorCode, bool* isError)
{
    return RetrieveSingleString(command, AtPattern::Make(pattern), timeout, logLevel, errorCode, isError);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
