#include "Basis/System/XmlTextDevice.h"

#include <QTextCodec>
#include <cstring>

namespace Zorv {
namespace System {

namespace {

int const Utf8Mib = 106;
char const Utf8Mark[] = "\xEF\xBB\xBF";

} // namespace

XmlTextDevice::XmlTextDevice(QString const& text, Delegate<bool()> const& isCanceled)
    : text_(text), isCanceled_(isCanceled), codec_(QTextCodec::codecForMib(Utf8Mib)),
      // The reader's decoder drops one leading mark: a text that opens with
      // its own gets no other, as the reader's QString constructor left it.
      marked_(text.startsWith(QChar(0xFEFF))), encoding_(QTextCodec::IgnoreHeader)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 XmlTextDevice::readData(char* data, qint64 maxSize)
{
    if (canceled_ || handedOn_ >= text_.size())
        return -1;
    if (handedOn_ - askedAt_ >= CharactersPerAsk)
    {
        askedAt_ = handedOn_;
        canceled_ = !isCanceled_.IsEmpty() && isCanceled_();
        if (canceled_)
            return -1;
    }
    // A UTF-16 unit is at most three bytes, the mark three more, and a high
    // surrogate held from the last read makes a pair of four with its low.
    qint64 const room = maxSize - (marked_ ? 0 : 3) - 1;
    if (room < 6)
        return 0;
    int const end = handedOn_ + static_cast<int>(qMin<qint64>(room / 3, text_.size() - handedOn_));
    // One encoder over all the reads: a high surrogate that ends a read waits
    // for what follows it, so the reads' bytes are those of the whole text,
    // a lone surrogate a '?'. Two units or more always make a character.
    QByteArray bytes = codec_->fromUnicode(text_.constData() + handedOn_, end - handedOn_, &encoding_);
    if (!marked_)
        bytes.prepend(Utf8Mark);
    marked_ = true;
    handedOn_ = end;
    std::memcpy(data, bytes.constData(), static_cast<size_t>(bytes.size()));
    return bytes.size();
}

qint64 XmlTextDevice::writeData(char const* /*data*/, qint64 /*maxSize*/)
{
    return -1;
}

} // namespace System
} // namespace Zorv
