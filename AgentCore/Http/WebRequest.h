#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

namespace Zorv {
namespace Http {

// One parsed request of a connection: its head at once, its body through
// `data` as it arrives and `end` when it is complete. Header names are in
// lower case; a header given twice holds both values joined by ", ".
class WebRequest : public QObject
{
    Q_OBJECT

public:
    WebRequest(QString const& method, QUrl const& url, QHash<QByteArray, QByteArray> const& headers,
               QObject* parent);

    QString const& method() const { return method_; }
    QUrl const& url() const { return url_; }
    QHash<QByteArray, QByteArray> const& headers() const { return headers_; }
    QByteArray header(QByteArray const& lowerCaseName) const { return headers_.value(lowerCaseName); }
    // What appendBody has kept.
    QByteArray const& body() const { return body_; }

public slots:
    void appendBody(QByteArray const& data);

signals:
    void data(QByteArray const& data);
    void end();

private:
    QString method_;
    QUrl url_;
    QHash<QByteArray, QByteArray> headers_;
    QByteArray body_;
};

} // namespace Http
} // namespace Zorv
