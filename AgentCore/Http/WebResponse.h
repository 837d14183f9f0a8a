#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>

namespace Zorv {
namespace Http {

class WebConnection;

// The answer to one request, written to its connection. Without a
// Content-Length the body runs until the connection closes, which then follows
// the end. An ended response deletes itself later; it also goes with its
// connection.
class WebResponse : public QObject
{
    Q_OBJECT

public:
    WebResponse(WebConnection* connection, bool keepAlive);

    // Replaces a header of the same name (any letter case); headers go out in
    // the order they were first set.
    void setHeader(QByteArray const& name, QByteArray const& value);
    void writeHead(int status);
    void write(QByteArray const& data);
    // Writes a 200 head first when none was written; ending twice does nothing.
    void end();

    WebConnection* connection() const { return connection_; }
    bool isHeadWritten() const { return headWritten_; }
    bool isEnded() const { return ended_; }

private:
    bool HasHeader(QByteArray const& name) const;

    WebConnection* connection_;
    bool keepAlive_;
    bool headWritten_ = false;
    bool ended_ = false;
    QList<QPair<QByteArray, QByteArray>> headers_;
};

} // namespace Http
} // namespace Zorv
