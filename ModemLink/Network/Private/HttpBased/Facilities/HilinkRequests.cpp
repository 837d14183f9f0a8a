#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

#include "Basis/System/HttpException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/StringUtils.h"
#include "Basis/System/XmlDocumentReader.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkLoginSettings.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HttpBasedCommandController.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ModemHttp.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

char const RequestHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><request>";
char const RequestTail[] = "</request>";
// The web login's only user.
char const LoginUser[] = "admin";

} // namespace

QString HilinkRequests::Url(QString const& path) const
{
    return "http://" + owner_.GetHostAddress() + "/api/" + path;
}

bool HilinkRequests::TryDownload(QString const& url, System::HttpTimeouts const& timeouts, bool reportFailures,
                                 QString& content)
{
    QString answer;
    try
    {
        answer = ModemHttp::Get(url, timeouts);
    }
    catch (System::HttpException const& failure)
    {
        if (reportFailures)
        {
            LOG_WARN(owner_.GetShortName() << ": Status request failed for url: " << url
                                           << "; reason: " << failure.GetMessage());
            owner_.LogPolling(url + " failed. Reason: " + failure.GetMessage(), QString());
        }
        return false;
    }
    if (!IsReadable(url, answer))
        return false;
    content = answer;
    owner_.LogPolling(url + " succeeded", content);
    return true;
}

bool HilinkRequests::TryFetchPropertiesFromUrl(QString const& url, System::HttpTimeouts const& timeouts,
                                               bool reportFailures, QString& content,
                                               System::PlainTextProperties& properties)
{
    return TryDownload(url, timeouts, reportFailures, content) && Xml2PlainTextProperties(content, properties);
}

bool HilinkRequests::Xml2PlainTextProperties(QString const& xml, System::PlainTextProperties& properties)
{
    // Nesting is ignored: a text belongs to the element opened last.
    return ForEachEndTag(xml, [&properties](QString const& opened, QString const&, QString const& text) {
        if (!text.isEmpty())
            properties.Merge(opened, text);
    });
}

bool HilinkRequests::ForEachEndTag(QString const& xml, EndTagHandler const& endTag)
{
    if (!System::XmlDocumentReader::StreamingFault(xml).isEmpty())
        return false;
    QXmlStreamReader reader(xml);
    // Resolving a prefix searches every declaration in scope, at every tag.
    reader.setNamespaceProcessing(false);
    QString opened;
    QString text;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
        case QXmlStreamReader::StartElement:
            opened = reader.name().toString();
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            text = reader.text().toString().trimmed();
            break;
        case QXmlStreamReader::EndElement:
            endTag(opened, reader.name().toString(), text);
            text.clear();
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

QString HilinkRequests::Element(QString const& name, QString const& text)
{
    return "<" + name + ">" + text.toHtmlEscaped() + "</" + name + ">";
}

QString HilinkRequests::DoHttpCmdGetContent(System::HttpTimeouts const& timeouts, QString const& url,
                                            QString const& body, QString const& name)
{
    QByteArray const request = (RequestHead + body + RequestTail).toUtf8();
    QString answer;
    try
    {
        answer = ModemHttp::Post(url, request, timeouts);
    }
    catch (System::HttpException const& failure)
    {
        LOG_INFO(owner_.GetShortName() << ":  " << name << " failed. Reason: " << failure.GetMessage());
        owner_.LogPolling(" failed. Reason: " + failure.GetMessage(), QString());
        return QString();
    }
    return IsReadable(url, answer) ? answer : QString();
}

bool HilinkRequests::IsReadable(QString const& url, QString const& answer)
{
    QString const fault = System::XmlDocumentReader::StreamingFault(answer);
    // By path: the host address may change, the paths are the program's own few.
    QString const path = QUrl(url).path();
    System::CriticalSectionLock guard(refusedLock_);
    if (fault.isEmpty())
    {
        refusedPaths_.remove(path);
        return true;
    }
    if (!refusedPaths_.contains(path))
    {
        refusedPaths_.insert(path);
        LOG_WARN(owner_.GetShortName() << ": answer of " << url << " refused: " << fault);
    }
    return false;
}

bool HilinkRequests::DoHttpCmd(System::HttpTimeouts const& timeouts, QString const& url, QString const& body,
                               QString const& name, bool withLogin)
{
    QString answer;
    if (withLogin && IsLoginNeeded(timeouts))
    {
        if (!TryLogin(timeouts))
        {
            LOG_ERROR(owner_.GetShortName() << ": Could not login");
            return false;
        }
        answer = DoHttpCmdGetContent(timeouts, url, body, name);
        Logout(timeouts);
    }
    else
        answer = DoHttpCmdGetContent(timeouts, url, body, name);
    if (answer.isEmpty())
        return false;

    System::PlainTextProperties properties;
    if (Xml2PlainTextProperties(answer, properties) &&
        properties.GetString("response", QString()).compare("OK", Qt::CaseInsensitive) == 0)
    {
        LOG_INFO(owner_.GetShortName() << ": " << name << " succeeded");
        owner_.LogPolling(url + " succeeded", answer);
        return true;
    }
    LOG_INFO("response = " << answer);
    return false;
}

bool HilinkRequests::IsLoginNeeded(System::HttpTimeouts const& timeouts)
{
    QString content;
    System::PlainTextProperties properties;
    return TryFetchPropertiesFromUrl(Url("user/state-login"), timeouts, true, content, properties) &&
           properties.Contains("State") && properties.GetInt32("State", -1) != 0;
}

bool HilinkRequests::TryLogin(System::HttpTimeouts const& timeouts)
{
    QString const password = HilinkLoginSettings::ReadPassword().toUtf8().toBase64();
    QString const body = QString("<Username>") + LoginUser + "</Username><Password>" + password + "</Password>";
    return DoHttpCmd(timeouts, Url("user/login"), body, "Login", false);
}

void HilinkRequests::Logout(System::HttpTimeouts const& timeouts)
{
    DoHttpCmd(timeouts, Url("user/logout"), "<Logout>1</Logout>", "Logout", false);
}

QString HilinkRequests::GetOwnerName() const
{
    return owner_.GetShortName();
}

void HilinkRequests::LogContent(QString const& title, QString const& content) const
{
    QString const prefix = owner_.GetShortName() + ": ";
    LOG_INFO(prefix << title << ":");
    for (QString const& line : System::StringUtils::SplitLines(content, Qt::SkipEmptyParts))
        LOG_INFO(prefix << line);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
