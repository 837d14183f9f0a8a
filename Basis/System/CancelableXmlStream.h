#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/XmlTextDevice.h"

#include <QString>
#include <QXmlStreamReader>

namespace Zorv {
namespace System {

// One stream reader over a whole text, which it pulls from an XmlTextDevice
// that asks the cancel as it goes. Given the text in parts, the reader takes
// each part's end for the end of its data and decides otherwise at a seam;
// given the QString, it keeps its UTF-8 and its decoding beside the text.
// Names are read as they stand: the DOM is built without namespaces, and
// resolving a prefix searches every declaration in scope (250 levels of them
// made a count take 28 s).
class CancelableXmlStream
{
public:
    CancelableXmlStream(QString const& text, Delegate<bool()> const& isCanceled);

    // Reads the next token; false at the end, at an error or at the cancel.
    bool ReadNext();
    bool IsCanceled() const { return device_.IsCanceled(); }
    QXmlStreamReader const& Reader() const { return stream_; }

private:
    XmlTextDevice device_;
    QXmlStreamReader stream_;
};

} // namespace System
} // namespace Zorv
