#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// The catalogue of the last check that found nothing new, as the server sent
// it, and the meta file's tag it came with: two files of the service's own
// (0600) beside the settings, that take no settings lock. The tag's file also
// holds the text's length and SHA-256, so the tag is read without the text
// and a text that is not the tag's (a stop between the two writes, a file
// changed by hand) is never used: it is fetched again.
class CatalogueCache
{
public:
    // A longer tag is not cached: its catalogue is fetched at each check.
    static constexpr int MAX_TAG_CHARACTERS = 256;

    // Reads the tag's file alone; no tag when there is none or it is not ours.
    CatalogueCache();

    // Empty when nothing is cached.
    QString const& GetTag() const { return tag_; }
    // The text cached with the tag, read once; empty when the text file is
    // missing, not ours, larger than the fetch takes or not the tag's text.
    QByteArray ReadText() const;

    // The text first, then the tag with the text's digest, each written whole
    // and renamed into place.
    static void Store(QString const& tag, QByteArray const& text);

    static QString GetTextPath();
    static QString GetTagPath();

private:
    QString tag_;
    qint64 length_ = 0;
    QByteArray digest_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
