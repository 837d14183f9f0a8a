#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkNetworkList.h"

#include "Basis/System/Logger.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"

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
    return HilinkRequests::ForEachEndTag(xml, [&](QString const&, QString const& closed, QString const& text) {
        if (closed == "FullName")
            fullName = text;
        else if (closed == "ShortName")
            shortName = text;
        else if (closed == "Numeric")
            code = text;
        else if (closed == "Rat")
            technology = text;
        else if (closed == "Network")
        {
            QString name = System::StringUtils::ReplaceControlCharacters(
                fullName.isEmpty() || fullName == code ? shortName : fullName);
            if (name.isEmpty())
                name = code;
            bool codeIsNumber = false;
            bool technologyIsNumber = false;
            int const codeValue = code.toInt(&codeIsNumber);
            int const technologyValue = technology.toInt(&technologyIsNumber);
            if (codeIsNumber && technologyIsNumber && !name.isEmpty())
                networks << NetworkInfo{unsigned(codeValue), unsigned(technologyValue), name};
        }
    });
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
