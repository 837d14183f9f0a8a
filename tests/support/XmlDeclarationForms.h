#pragma once

// Documents that declare something, in the forms that made a reader read far
// more than they hold or that hide a declaration from a scan, each with the
// reason the rule on outside XML gives; and documents with a document type
// but no declaration, which read as before. UTF-8; the root is r.
#include <QByteArray>
#include <QVector>

namespace Zorv {
namespace Testing {

struct XmlDeclarationForm
{
    char const* name;
    QByteArray document;
    // Null for a document the rule lets through.
    char const* reason;
};

inline QVector<XmlDeclarationForm> XmlDeclarationForms()
{
    char const* const subset = "a document type declaration with an internal subset at line 1";
    char const* const elsewhere = "\"<!DOCTYPE\" other than the prolog's document type declaration at line ";
    // Letter numbers start names as letters do; a few references are enough to show them read.
    auto const referenced = [](QByteArray const& name) {
        return "<!DOCTYPE r [<!ENTITY " + name + " \"<b/><b/>\">]><r>" + ("&" + name + ";").repeated(8) + "</r>";
    };
    QByteArray const romanOne = "\xe2\x85\xa0";
    QByteArray const ideographicZero = "\xe3\x80\x87";
    return {
        {"NameStartingWithU+2160", referenced(romanOne), subset},
        {"NameStartingWithU+3007", referenced(ideographicZero), subset},
        {"NameStartingWithALetter", referenced("A"), subset},
        {"ChainOfLetterNumberNames",
         "<!DOCTYPE r [<!ENTITY " + romanOne + " \"<b/>\"><!ENTITY " + ideographicZero + " \"&" + romanOne + ";&" +
             romanOne + ";\">]><r>&" + ideographicZero + ";</r>",
         subset},
        {"AttributeListInAParameterEntity",
         "<!DOCTYPE r [<!ENTITY % p \"<!ATTLIST a b CDATA 'x'>\">" + QByteArray(" %p;").repeated(8) +
             "]><r><a/><a/></r>",
         subset},
        {"EmptySubset", "<!DOCTYPE r [ ]><r/>", subset},
        {"SubsetOfACommentOnly", "<?xml version=\"1.0\"?>\n<!-- x --><!DOCTYPE r [<!-- y -->]><r/>",
         "a document type declaration with an internal subset at line 2"},
        {"LiteralHoldingTheEndBeforeASubset",
         "<!DOCTYPE r SYSTEM \"]>\" [<!ENTITY e \"<b/>\">]><r>&e;</r>", subset},
        {"LiteralsHoldingBracketsBeforeASubset",
         "<!DOCTYPE r PUBLIC \"-//[//\" 'x[.dtd' [<!ENTITY e \"<b/>\">]><r>&e;</r>", subset},
        {"DocumentTypeInContent", "<r>\n<!DOCTYPE s [<!ENTITY e \"<b/>\">]>&e;</r>", "\"<!DOCTYPE\" other than the "
                                                                                      "prolog's document type "
                                                                                      "declaration at line 2"},
        {"DocumentTypeInAComment", "<!-- <!DOCTYPE r [ ]> --><r/>", elsewhere},
        {"DocumentTypeInCdata", "<r><![CDATA[<!DOCTYPE r>]]></r>", elsewhere},
        {"DocumentTypeInALiteral", "<!DOCTYPE r SYSTEM \"<!DOCTYPE\"><r/>", elsewhere},
        {"SecondDocumentType", "<!DOCTYPE r>\n<!DOCTYPE r [<!ENTITY e \"<b/>\">]><r>&e;</r>", elsewhere},
        {"DocumentTypeAfterTheRoot", "<r/><!DOCTYPE r>", elsewhere},
        {"LiteralWithoutItsEnd", "<!DOCTYPE r SYSTEM \"x><r/>",
         "a document type declaration that cannot be read at line 1"},
        {"UnknownExternalId", "<!DOCTYPE r FILE \"x\"><r/>",
         "a document type declaration that cannot be read at line 1"},
        {"NoName", "<!DOCTYPE><r/>", "a document type declaration that cannot be read at line 1"},
        {"NameOnly", "<!DOCTYPE r><r/>", nullptr},
        {"SystemLiteralHoldingABracket", "<?xml version=\"1.0\"?>\n<!-- c --><!DOCTYPE r SYSTEM \"a[b.dtd\">\n<r/>",
         nullptr},
        {"PublicAndSystemLiterals",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd' ><html><body/></html>",
         nullptr},
        {"ByteOrderMarkAndSpaceFirst", "\xef\xbb\xbf\n <!DOCTYPE r\n><r>&amp;</r>", nullptr},
        {"TheWordInText", "<r>DOCTYPE &lt;!DOCTYPE</r>", nullptr},
    };
}

} // namespace Testing
} // namespace Zorv
