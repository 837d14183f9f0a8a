#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkNetworkList.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

#include <QXmlStreamReader>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

bool HilinkNetworkList::TryRetrieveNetworkList(System::HttpTimeouts const& timeouts, QList<NetworkInfo>& networks)
{
    QString answer;
    if (!requests_.TryDownload(requests_.Url("net/plmn-list"), timeouts, true, answer))
        return false;
    if (ReadNetworks(answer, networks))
        return true;
    LOG_ERROR(requests_.GetOwnerName() << ": Could not parse XML: " << answer);
    return false;
}

bool HilinkNetworkList::ReadNetworks(QString const& xml, QList<NetworkInfo>& networks)
{
    // Gathered values carry over from one entry to the next, as the modem's lists rely on.
    QString fullName;
    QString shortName;
    QString code;
    QString technology;
    QString text;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
        case QXmlStreamReader::StartElement:
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            text = reader.text().toString().trimmed();
            break;
        case QXmlStreamReader::EndElement:
        {
            QStringRef const name = reader.name();
            if (name == QLatin1String("FullName"))
                fullName = text;
            else if (name == QLatin1String("ShortName"))
                shortName = text;
            else if (name == QLatin1String("Numeric"))
                code = text;
            else if (name == QLatin1String("Rat"))
                technology = text;
            else if (name == QLatin1String("Network"))
            {
                QString entryName = fullName.isEmpty() || fullName == code ? shortName : fullName;
                if (entryName.isEmpty())
                    entryName = code;
                bool codeIsNumber = false;
                bool technologyIsNumber = false;
                int const codeValue = code.toInt(&codeIsNumber);
                int const technologyValue = technology.toInt(&technologyIsNumber);
                if (codeIsNumber && technologyIsNumber && !entryName.isEmpty())
                    networks << NetworkInfo{unsigned(codeValue), unsigned(technologyValue), entryName};
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    return !reader.hasError();
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
