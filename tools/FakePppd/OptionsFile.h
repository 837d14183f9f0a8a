#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Tools {

// A pppd options file as pppd reads it: words split at blanks, "#" comments,
// double or single quotes with backslash escapes. Only the options the dialer
// writes are known; anything else is an options error, as with pppd.
class OptionsFile
{
public:
    // An error text, empty on success.
    QString Read(QString const& path);

    QString const& GetDevice() const { return device_; }
    bool Has(QString const& flag) const { return flags_.contains(flag); }
    QString Get(QString const& option) const { return values_.value(option); }
    // The options in order, as "name value"; the password reads "present".
    QStringList const& GetJournal() const { return journal_; }

private:
    static QStringList SplitWords(QByteArray const& text, QString* error);

    QString device_;
    QStringList flags_;
    QMap<QString, QString> values_;
    QStringList journal_;
};

} // namespace Tools
} // namespace Zorv
