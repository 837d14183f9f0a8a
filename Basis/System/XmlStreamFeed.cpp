#include "Basis/System/XmlStreamFeed.h"

#include <QXmlStreamReader>

namespace Zorv {
namespace System {

XmlStreamFeed::XmlStreamFeed(QString const& text, QXmlStreamReader& stream, Delegate<bool()> const& isCanceled,
                             int partLength)
    : text_(text), stream_(stream), isCanceled_(isCanceled), firstPartLength_(qMax(1, partLength)),
      partLength_(firstPartLength_)
{
}

bool XmlStreamFeed::ReadNext()
{
    for (;;)
    {
        if (!stream_.atEnd())
        {
            QXmlStreamReader::TokenType const token = stream_.readNext();
            if (token != QXmlStreamReader::Invalid)
            {
                tokenEnd_ = stream_.characterOffset();
                if (token == QXmlStreamReader::StartElement)
                    ++depth_;
                else if (token == QXmlStreamReader::EndElement && --depth_ == 0)
                    HandOn(text_.size() - handedOn_);
                // What is handed on whole is asked about as often as the parts:
                // many comments after the root are many tokens.
                return handedOn_ < text_.size() || tokenEnd_ - askedAt_ < firstPartLength_ || !IsCanceledNow();
            }
        }
        if (stream_.error() != QXmlStreamReader::PrematureEndOfDocumentError || handedOn_ >= text_.size())
            return false;
        if (IsCanceledNow())
            return false;
        // Only while one token spans the parts: many small comments take parts of the first length.
        bool const sameToken = tokenEnd_ == tokenEndAtLastPart_;
        tokenEndAtLastPart_ = tokenEnd_;
        partLength_ = sameToken && IsInRescannedToken()
                          ? static_cast<int>(qMin<qint64>(2LL * partLength_, text_.size()))
                          : firstPartLength_;
        HandOn(partLength_);
    }
}

bool XmlStreamFeed::IsCanceledNow()
{
    askedAt_ = tokenEnd_;
    canceled_ = !isCanceled_.IsEmpty() && isCanceled_();
    return canceled_;
}

bool XmlStreamFeed::IsInRescannedToken()
{
    // White space that spans many parts before the root gives no token: it is scanned once.
    int at = static_cast<int>(qMin<qint64>(qMax(tokenEnd_, spaceScannedTo_), text_.size()));
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
        ++at;
    spaceScannedTo_ = at;
    QStringRef const next = text_.midRef(at, 2);
    return next == QLatin1String("<!") || next == QLatin1String("<?");
}

void XmlStreamFeed::HandOn(int length)
{
    int end = handedOn_ + qMin(length, text_.size() - handedOn_);
    // A pair of surrogates goes in one part.
    if (end < text_.size() && end > 0 && text_[end - 1].isHighSurrogate())
        ++end;
    if (end == handedOn_)
        return;
    stream_.addData(text_.mid(handedOn_, end - handedOn_));
    handedOn_ = end;
}

} // namespace System
} // namespace Zorv
