#pragma once

#include "Basis/System/Delegate.h"

#include <QString>

class QXmlStreamReader;

namespace Zorv {
namespace System {

// Hands a text to a stream reader a part at a time and asks the cancel
// before each part, so that a long text, a long run of references or a tag
// of many attributes never keeps a stop waiting for the whole document.
// The reader rescans a comment, a CDATA section or an instruction from its
// start at each part, so a part that ends inside one is twice the last: the
// read stays linear. Once the root element has closed the rest is handed on
// whole, as the reader would end the document at the end of a part: many
// comments after the root are many tokens, so the cancel is then asked after
// each token that ends a part's length past the last ask.
class XmlStreamFeed
{
public:
    static int const CharactersPerPart = 65536;

    // A shorter part is for tests of the parts' seams.
    XmlStreamFeed(QString const& text, QXmlStreamReader& stream, Delegate<bool()> const& isCanceled,
                  int partLength = CharactersPerPart);

    // Reads the next token; false at the end, at an error or at the cancel.
    bool ReadNext();
    bool IsCanceled() const { return canceled_; }

private:
    bool IsCanceledNow();
    bool IsInRescannedToken();
    void HandOn(int length);

    QString const& text_;
    QXmlStreamReader& stream_;
    Delegate<bool()> const& isCanceled_;
    int handedOn_ = 0;
    int const firstPartLength_;
    int partLength_;
    qint64 tokenEnd_ = 0;
    qint64 tokenEndAtLastPart_ = -1;
    qint64 askedAt_ = 0;
    qint64 spaceScannedTo_ = 0;
    int depth_ = 0;
    bool canceled_ = false;
};

} // namespace System
} // namespace Zorv
