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
      marked_(text.startsWith(QChar(0xFEFF)))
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
    // A UTF-16 unit is at most three bytes, the mark three more.
    qint64 const room = maxSize - (marked_ ? 0 : 3);
    if (room < 6)
        return 0;
    int end = handedOn_ + static_cast<int>(qMin<qint64>(room / 3, text_.size() - handedOn_));
    // A pair of surrogates goes whole: each part is then encoded as the
    // whole text is, a lone surrogate as '?'.
    if (end < text_.size() && text_[end - 1].isHighSurrogate())
        --end;
    QByteArray bytes = codec_->fromUnicode(text_.constData() + handedOn_, end - handedOn_, nullptr);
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
