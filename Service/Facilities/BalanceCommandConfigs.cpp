// Reading the per-network balance and phone-number commands from the signed
// content file "NetworkConfig/commandConfigs.xml".
#include "Service/Facilities/BalanceManager.h"

#include "Basis/Security/SecureFile.h"
#include "Basis/System/Logger.h"
#include "Basis/System/XmlDocumentReader.h"

#include <QDomDocument>
#include <QDomNodeList>

namespace Zorv {
namespace Facilities {

namespace {

// The one descendant of the name; none or several count as missing.
bool FindOne(QDomElement const& parent, QString const& name, QDomElement& found)
{
    QDomNodeList const elements = parent.elementsByTagName(name);
    if (elements.size() != 1)
        return false;
    found = elements.at(0).toElement();
    return true;
}

QRegExp Expression(QDomElement const& element)
{
    return QRegExp(element.text(), Qt::CaseInsensitive, QRegExp::RegExp);
}

int32_t CaptureIndex(QDomElement const& element, QString const& name)
{
    return element.attribute(name, "-1").toInt();
}

} // namespace

void BalanceManager::LoadCommandConfigs(QString const& path)
{
    Security::SecureFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!System::XmlDocumentReader::SetContent(document, file.readAll(), "BalanceManager"))
        return;
    QDomNodeList const configs = document.elementsByTagName("CommandConfigs");
    if (configs.size() != 1)
        return;
    QDomNodeList const entries = configs.at(0).toElement().elementsByTagName("CommandConfig");
    for (int i = 0; i < entries.size(); ++i)
    {
        QDomElement const entry = entries.at(i).toElement();
        unsigned int const networkId = entry.attribute("NetworkId").toUInt();
        if (networkId == 0 || operatorSpecifics_.contains(networkId))
            continue;
        OperatorSpecific record;
        QDomElement commands;
        if (FindOne(entry, "Commands", commands))
        {
            QDomNodeList const list = commands.elementsByTagName("Command");
            for (int j = 0; j < list.size(); ++j)
            {
                QDomElement const command = list.at(j).toElement();
                if (command.attribute("Type").compare("ussd", Qt::CaseInsensitive) != 0)
                    continue;
                QString const id = command.attribute("Id");
                if (id.compare("balance", Qt::CaseInsensitive) == 0)
                {
                    System::TimeSpan unused;
                    if (!LoadCommand(command, record.balanceAuto, record.balanceRequest, record.balanceResponses,
                                     unused))
                        LOG_WARN("BalanceManager: Failed to load a balance command for the network = " << networkId);
                }
                else if (id.compare("msisdn", Qt::CaseInsensitive) == 0)
                {
                    if (!LoadCommand(command, record.msisdnAuto, record.msisdnRequest, record.msisdnResponses,
                                     record.msisdnRefreshInterval))
                        LOG_WARN("BalanceManager: Failed to load a MSISDN command for the network = " << networkId);
                }
            }
        }
        operatorSpecifics_.insert(networkId, record);
    }
}

bool BalanceManager::LoadCommand(QDomElement const& element, bool& autoFlag, QString& request,
                                 QList<ResponseFields>& responses, System::TimeSpan& interval)
{
    bool loaded = true;
    autoFlag = element.attribute("Auto").compare("true", Qt::CaseInsensitive) == 0;
    QDomElement found;
    if (FindOne(element, "Request", found))
    {
        request = found.text();
    }
    else
    {
        LOG_WARN("BalanceManager: 'Request' parameter is missing in the command");
        loaded = false;
    }
    if (FindOne(element, "Responses", found))
    {
        QDomNodeList const list = found.elementsByTagName("Response");
        for (int index = 0; index < list.size(); ++index)
        {
            ResponseFields record;
            if (LoadResponse(list.at(index).toElement(), record))
            {
                responses.append(record);
            }
            else
            {
                LOG_WARN("BalanceManager: Could not load response #" << index);
                loaded = false;
            }
        }
    }
    interval = System::TimeSpan(FindOne(element, "RefreshIntervalSeconds", found) ? found.text().toLongLong()
                                                                                  : DEFAULT_MSISDN_REFRESH_SECONDS);
    return loaded;
}

bool BalanceManager::LoadResponse(QDomElement const& element, ResponseFields& record)
{
    bool loaded = true;
    QDomElement found;
    if (FindOne(element, "ResponseRegExp", found))
    {
        record.responseRegExp = Expression(found);
        record.minusCap = CaptureIndex(found, "MinusCap");
        record.valueCap = CaptureIndex(found, "ValueCap");
        record.currencyCap = CaptureIndex(found, "CurrencyCap");
        record.smsReplyCap = CaptureIndex(found, "SmsReplyCap");
    }
    else
    {
        LOG_WARN("BalanceManager: 'ResponseRegExp' parameter is missing in the response");
        loaded = false;
    }
    if (FindOne(element, "SmsFromRegExp", found))
    {
        record.smsFromRegExp = Expression(found);
    }
    else
    {
        LOG_WARN("BalanceManager: 'SmsFromRegExp' parameter is missing in the response");
        loaded = false;
    }
    if (FindOne(element, "ResultPattern", found))
    {
        record.resultPattern = found.text();
    }
    else
    {
        LOG_WARN("BalanceManager: 'ResultPattern' parameter is missing in the response");
        loaded = false;
    }
    return loaded;
}

} // namespace Facilities
} // namespace Zorv
