#include "Service/PreferredWifiNetworks.h"

#include "Basis/System/ContentItems.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

namespace Zorv {

QString const PreferredWifiNetworks::RELATIVE_PATH = QString(System::ContentItems::PREFERRED_WIFI_NETWORKS) + "/" +
                                                    System::ContentItems::PREFERRED_WIFI_NETWORKS_LIST;

namespace {

QString Decode(QByteArray const& bytes)
{
    QTextCodec::ConverterState state;
    QString const text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QList<PreferredWifiNetworks::Network> PreferredWifiNetworks::Parse(QByteArray bytes)
{
    int const end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<Network> networks;
    for (QString const& line : Decode(bytes).split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts))
    {
        QStringList const fields = line.split(',');
        networks << Network{fields.value(0), fields.value(1)};
    }
    return networks;
}

QList<PreferredWifiNetworks::Network> PreferredWifiNetworks::Read(QString const& contentDir)
{
    QFile file(contentDir + '/' + RELATIVE_PATH);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Parse(file.readAll());
}

} // namespace Zorv
