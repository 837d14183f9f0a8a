#pragma once

#include "Basis/System/Delegate.h"

#include <QIODevice>
#include <QString>
#include <QTextCodec>

namespace Zorv {
namespace System {

// A text as a stream reader pulls it: its UTF-8, as the reader's QString
// constructor encodes it, a read at a time, so that the reader never holds
// the whole text twice more. The reader ends its data at a read of nothing
// before the end, at a first read under four bytes and at one that decodes
// to no character, and guesses the encoding from the first four bytes: each
// read is of whole characters, the first behind a UTF-8 byte order mark. The
// cancel is asked each time another CharactersPerAsk have gone; a yes ends
// the reads.
class XmlTextDevice final : public QIODevice
{
public:
    static int const CharactersPerAsk = 65536;

    XmlTextDevice(QString const& text, Delegate<bool()> const& isCanceled);

    bool isSequential() const override { return true; }
    bool IsCanceled() const { return canceled_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(char const* data, qint64 maxSize) override;

private:
    QString const& text_;
    Delegate<bool()> const& isCanceled_;
    QTextCodec* const codec_;
    bool marked_;
    QTextCodec::ConverterState encoding_;
    int handedOn_ = 0;
    int askedAt_ = 0;
    bool canceled_ = false;
};

} // namespace System
} // namespace Zorv
