#pragma once

#include "tools/FakeModemWeb/ModemWebServer.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace Zorv {
namespace Tools {

// The maker's own API: "/status" answers key=value lines (any query, as the
// polling counter sends one), "/cmd?action=NAME" answers the action's reply.
class MakerApi : public QObject
{
    Q_OBJECT

public:
    explicit MakerApi(ModemWebServer* server, QObject* parent = nullptr);

    // The "maker" object of a "modem" step: the keys it names change.
    void Apply(QJsonObject const& modem);

private:
    QString Status() const;
    QString Command(QByteArray const& query) const;

    // The status page's lines, by key; a missing one is left out.
    QMap<QString, QString> status_;
    // Replies by action; an action without one answers "ERROR unknown action".
    QMap<QString, QString> replies_;
};

} // namespace Tools
} // namespace Zorv
