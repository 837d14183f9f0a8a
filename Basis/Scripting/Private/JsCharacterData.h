#pragma once

#include "Basis/Scripting/Private/JsNode.h"

#include <QDomCDATASection>
#include <QDomCharacterData>
#include <QDomComment>
#include <QDomText>

namespace Zorv {
namespace Scripting {
namespace Private {

class JsCharacterData : public JsNode
{
    Q_OBJECT
    Q_PROPERTY(QString data READ data)
    Q_PROPERTY(uint length READ length)

public:
    explicit JsCharacterData(QDomCharacterData const& node) : JsNode(node) {}

    QString data() const { return getImpl().toCharacterData().data(); }
    uint length() const { return getImpl().toCharacterData().length(); }

    Q_INVOKABLE QString substringData(ulong offset, ulong count) const
    {
        return getImpl().toCharacterData().substringData(offset, count);
    }
    Q_INVOKABLE void appendData(QString const& arg) { getImpl().toCharacterData().appendData(arg); }
    Q_INVOKABLE void insertData(ulong offset, QString const& arg) { getImpl().toCharacterData().insertData(offset, arg); }
    // The count is signed for scripts and widened with its sign, as the XML layer expects.
    Q_INVOKABLE void deleteData(ulong offset, int count)
    {
        getImpl().toCharacterData().deleteData(offset, static_cast<unsigned long>(static_cast<long>(count)));
    }
    Q_INVOKABLE void replaceData(ulong offset, ulong count, QString const& arg)
    {
        getImpl().toCharacterData().replaceData(offset, count, arg);
    }
};

class JsText : public JsCharacterData
{
    Q_OBJECT

public:
    explicit JsText(QDomText const& node) : JsCharacterData(node) {}

    // Splits as QDomText::splitText does, without its call, which keeps a
    // reference to the new node that it never drops.
    Q_INVOKABLE QScriptValue splitText(int offset);
};

class JsCDATASection : public JsText
{
    Q_OBJECT

public:
    explicit JsCDATASection(QDomCDATASection const& node) : JsText(node) {}
};

class JsComment : public JsCharacterData
{
    Q_OBJECT

public:
    explicit JsComment(QDomComment const& node) : JsCharacterData(node) {}
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
