/*
 * Turns HTTP exchanges into HTML list items and appends them to a log page. LogRecord builds the
 * item from the escaped title and, through ContentBlock, a hidden table holding the answer, then
 * hands the bytes to PollingLogger with the toggle script.
 */
#include "ModemLink/Network/Private/HttpBased/HtmlPollingLogger.h"

#include "Basis/System/Environment.h"
#include "ModemLink/Network/Private/PollingLogger.h"

#include <QRegularExpression>
#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

char const* const ToggleScript = "<script language='javascript'>function toggle(id){el=document.getElementById(id);"
                                 "el.style.display=(el.style.display=='none')?'table':'none';}</script>";

QString ContentBlock(QString const& content)
{
    QString const id = QString::number(System::Environment::GetTickCount());
    // Blank lines are dropped, so an answer of "a", an empty line and "b" shows as two lines.
    // Escaping comes before the join, which keeps device markup as text while the joining breaks
    // still work.
    QStringList lines = content.split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return " &nbsp;&nbsp;<input type=\"button\" value=\"...\" onclick=\"javascript: toggle('es" + id + "')\">" +
           "<table id=\"es" + id +
           "\" border=\"1\" cellpadding=\"1\" cellspacing=\"1\" style=\"display:none\"><tr><td>" +
           "<div style=\"font-family:courier;font-size:8;background-color:#EEEEEE;margin:0;padding:5\">" +
           lines.join("<br/>") + "</div></td></tr></table>";
}

} // namespace

HtmlPollingLogger::HtmlPollingLogger(QString const& name, qint64 sizeCap)
    : isEnabled_(false), filePath_(PollingLogger::CreateFilePath(name, ".html")), sizeCap_(sizeCap)
{
}

void HtmlPollingLogger::LogRecord(QString const& title, QString const& content)
{
    // The flag is atomic, so a disabled logger returns without locking or formatting.
    if (!isEnabled_)
        return;
    QString record = "<li><i>" + QString::fromUtf8(PollingLogger::FormatLocalTime("%x %X")) + "</i>: " +
                     title.toHtmlEscaped();
    if (!content.isEmpty())
        record += ContentBlock(content);
    record += "</li>\n";
    // The record is already complete here, so the lock covers just the append and keeps concurrent
    // records from mixing.
    System::CriticalSectionLock hold(lock_);
    PollingLogger::AppendRecord(filePath_, sizeCap_, record.toUtf8(), ToggleScript);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
