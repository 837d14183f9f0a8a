#include "Basis/System/CancelableXmlStream.h"

namespace Zorv {
namespace System {

CancelableXmlStream::CancelableXmlStream(QString const& text, Delegate<bool()> const& isCanceled)
    : device_(text, isCanceled), stream_(&device_)
{
    // Adds nothing to a reader of a device (Qt warns so), but locks the
    // encoding as the QString reader has it: a declared one is not taken.
    stream_.addData(QString());
    stream_.setNamespaceProcessing(false);
}

bool CancelableXmlStream::ReadNext()
{
    return !stream_.atEnd() && stream_.readNext() != QXmlStreamReader::Invalid && !device_.IsCanceled();
}

} // namespace System
} // namespace Zorv
