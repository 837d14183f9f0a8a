#include "Basis/Scripting/Private/JsCharacterData.h"

#include <QDomDocument>

namespace Zorv {
namespace Scripting {
namespace Private {

QScriptValue JsText::splitText(int offset)
{
    QDomText text = getImpl().toText();
    QDomNode parent = text.parentNode();
    if (parent.isNull())
        return QScriptValue(QScriptValue::NullValue);
    QString head = text.data();
    QDomText const tail = text.ownerDocument().createTextNode(head.mid(offset));
    head.truncate(offset);
    text.setData(head);
    parent.insertAfter(tail, text);
    return WrapNode(tail);
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
