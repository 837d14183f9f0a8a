#pragma once

#include <QByteArray>
#include <QFile>

namespace Zorv {
namespace Security {

// A file that opens only when the process's security configuration trusts it.
// Opened for reading, it serves exactly the bytes whose signature it checked,
// so the file cannot be swapped between the check and the reads.
class SecureFile : public QFile
{
public:
    explicit SecureFile(QString const& name) : QFile(name), verified_(false), position_(0) {}

    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override;
    bool seek(qint64 position) override;
    bool atEnd() const override;

    // The path check: missing files and disabled security pass.
    static bool IsTrustedFile(QString const& path);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 readLineData(char* data, qint64 maxSize) override;

private:
    bool OpenVerified(OpenMode mode);
    void WarnNotTrusted() const;

    bool verified_;
    QByteArray content_;
    qint64 position_;
};

} // namespace Security
} // namespace Zorv
