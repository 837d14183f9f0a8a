#include "Basis/System/CancelableXmlStream.h"

namespace Zorv {
namespace System {

CancelableXmlStream::CancelableXmlStream(QString const& text, Delegate<bool()> const& isCanceled)
    : stream_(text), isCanceled_(isCanceled)
{
    stream_.setNamespaceProcessing(false);
}

bool CancelableXmlStream::ReadNext()
{
    if (stream_.atEnd() || stream_.readNext() == QXmlStreamReader::Invalid)
        return false;
    qint64 const offset = stream_.characterOffset();
    if (offset - askedAt_ < CharactersPerAsk)
        return true;
    askedAt_ = offset;
    canceled_ = !isCanceled_.IsEmpty() && isCanceled_();
    return !canceled_;
}

} // namespace System
} // namespace Zorv
