#pragma once

#include "Basis/System/Delegate.h"

#include <QString>
#include <QXmlStreamReader>

namespace Zorv {
namespace System {

// One stream reader over a whole text, which asks the cancel between tokens
// each time the reader has gone CharactersPerAsk further. Given the text in
// parts, the reader takes each part's end for the end of its data and
// decides otherwise at a seam; so one token, however long, is scanned
// without an ask. Names are read as they stand: the DOM is built without
// namespaces, and resolving a prefix searches every declaration in scope
// (250 levels of them made a count take 28 s).
class CancelableXmlStream
{
public:
    static int const CharactersPerAsk = 65536;

    CancelableXmlStream(QString const& text, Delegate<bool()> const& isCanceled);

    // Reads the next token; false at the end, at an error or at the cancel.
    bool ReadNext();
    bool IsCanceled() const { return canceled_; }
    QXmlStreamReader const& Reader() const { return stream_; }

private:
    QXmlStreamReader stream_;
    Delegate<bool()> const& isCanceled_;
    qint64 askedAt_ = 0;
    bool canceled_ = false;
};

} // namespace System
} // namespace Zorv
