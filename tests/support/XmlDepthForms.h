#pragma once

// Documents nested a given number of elements deep, in the forms that stop a
// streaming XML parser where Qt's DOM builder reads on, and in forms whose
// markup only looks deeper than it is.
#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <QVector>

namespace Zorv {
namespace Testing {

struct XmlDepthForm
{
    char const* name;
    // Before the root element, the root's start tag, after it.
    QByteArray head;
    QByteArray rootStart;
    QByteArray inRoot;
    // The tags of each element nested inside the root.
    QByteArray open;
    QByteArray close;
    QByteArray tail;
    // Bytes that are no UTF-8 or an encoding of their own: for the readers of bytes only.
    bool bytesOnly;
    bool asUtf16;

    // The document with its root and depth - 1 elements inside.
    QByteArray Document(QByteArray const& root, int depth) const
    {
        QByteArray const text = head + "<" + root + rootStart + ">" + inRoot + open.repeated(depth - 1) +
                                close.repeated(depth - 1) + "</" + root + ">" + tail;
        if (!asUtf16)
            return text;
        QTextCodec* const codec = QTextCodec::codecForName("UTF-16LE");
        return "\xff\xfe" + codec->fromUnicode(QString::fromLatin1(text));
    }

    // The same as text, for the readers of text; a NUL stays in it.
    QString Text(QByteArray const& root, int depth) const
    {
        QByteArray const document = Document(root, depth);
        return QString::fromUtf8(document.constData(), document.size());
    }
};

inline QVector<XmlDepthForm> XmlDepthForms()
{
    QByteArray const declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    QByteArray const a = "<a>";
    QByteArray const endA = "</a>";
    QByteArray const p = "<p:a>";
    QByteArray const endP = "</p:a>";
    return {
        {"WellFormed", declaration, "", "", a, endA, "", false, false},
        {"UndeclaredPrefix", declaration, "", "", p, endP, "", false, false},
        {"ByteNotUtf8Inside", "", "", "\xff", a, endA, "", true, false},
        {"ByteNotUtf8AfterTheEnd", "", "", "", a, endA, "\xff", true, false},
        {"UndeclaredEntity", "", "", "&zz;", a, endA, "", false, false},
        {"ControlCharacter", "", "", "\x01\x1b", a, endA, "", false, false},
        {"Nul", "", "", QByteArray("\0", 1), a, endA, "", false, false},
        {"ReferenceToCharacterOne", "", "", "&#1;", a, endA, "", false, false},
        {"DuplicatedAttribute", "", " d=\"1\" d=\"2\"", "", a, endA, "", false, false},
        // Latin-1's 0xff is a letter, and ÿ a name.
        {"DeclaredLatin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "", "\xff", "<p:\xff>", "</p:\xff>", "",
         true, false},
        {"Utf16WithByteOrderMark", "", "", "", p, endP, "", true, true},
        // Markup that holds '<' and '>' but opens no element.
        {"CommentHoldingTags", "", "", "<!-- <a><a> -->", p, endP, "", false, false},
        {"CdataHoldingTags", "", "", "<![CDATA[<a><a>]]>", p, endP, "", false, false},
        {"InstructionHoldingTags", "<?pi <a><a>?>", "", "", p, endP, "", false, false},
        {"DocumentTypeHoldingTags", "<!DOCTYPE r SYSTEM '<a><a> ]>'>", "", "", p, endP, "", false, false},
        {"AttributesHoldingGreaterThan", "", " x='>' y=\">\"", "", p, endP, "", false, false},
        {"AttributeHoldingATag", "", " x='<a>'", "", p, endP, "", false, false},
        {"SelfClosedTags", "", "", "<a/><a x='1'/><p:a />", p, endP, "", false, false},
    };
}

} // namespace Testing
} // namespace Zorv
