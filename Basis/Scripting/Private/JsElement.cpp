/*
 * Passes attribute nodes from scripts to QDom after unwrapping them and checking that they are
 * attributes.
 */
#include "Basis/Scripting/Private/JsElement.h"

namespace Zorv {
namespace Scripting {
namespace Private {

namespace {

QScriptValue const NullValue()
{
    return QScriptValue(QScriptValue::NullValue);
}

} // namespace

QScriptValue JsElement::setAttributeNode(QScriptValue const& newAttr)
{
    QDomAttr const attribute = UnwrapNode(newAttr).toAttr();
    // Null can mean two things: the argument was no attribute node, or it was attached without
    // replacing one. A replaced attribute is returned.
    return attribute.isNull() ? NullValue() : WrapNode(Element().setAttributeNode(attribute));
}

QScriptValue JsElement::removeAttributeNode(QScriptValue const& oldAttr)
{
    QDomAttr const attribute = UnwrapNode(oldAttr).toAttr();
    return attribute.isNull() ? NullValue() : WrapNode(Element().removeAttributeNode(attribute));
}

QScriptValue JsElement::setAttributeNodeNS(QScriptValue const& newAttr)
{
    QDomAttr const attribute = UnwrapNode(newAttr).toAttr();
    return attribute.isNull() ? NullValue() : WrapNode(Element().setAttributeNodeNS(attribute));
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
