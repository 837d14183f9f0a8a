#include "Basis/Scripting/Private/JsDocument.h"
#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/XmlDeclarationForms.h"

namespace Zorv {
namespace Testing {

using JsNodeTest = ScriptingHostFixture;

TEST_F(JsNodeTest, BuildsAndWalksTheLiveTree)
{
    ASSERT_TRUE(host_.execute("var list = document.createElement('ul');"
                              "list.setAttribute('id', 'menu');"
                              "document.body.appendChild(list);"
                              "var before = document.body.childNodes;"
                              "for (var i = 0; i < 3; ++i) {"
                              "  var item = document.createElement('li');"
                              "  item.appendChild(document.createTextNode('item ' + i));"
                              "  list.appendChild(item);"
                              "}"
                              "list.insertBefore(document.createComment('first'), list.firstChild);"
                              "list.removeChild(list.lastChild);"));
    ExpectCases({
        {"before.length", "1"},
        {"document.body.firstChild.getAttribute('id')", "menu"},
        {"document.body.firstChild.getAttribute('missing') === ''", "true"},
        {"list.childNodes.length", "3"},
        {"list.firstChild.nodeType == Node.COMMENT_NODE", "true"},
        {"list.firstChild.data", "first"},
        {"list.lastChild.firstChild.data", "item 1"},
        {"list.lastChild.previousSibling.firstChild.nodeValue", "item 0"},
        {"list.lastChild.parentNode.tagName", "ul"},
        {"document.getElementsByTagName('li').length", "2"},
        {"list.attributes.length + list.attributes[0].name + list.attributes[0].value", "1idmenu"},
        {"list.getAttributeNode('id').ownerElement.tagName", "ul"},
        {"list.firstChild === list.firstChild", "false"},
        {"list.cloneNode(true).childNodes.length + list.cloneNode(false).childNodes.length", "3"},
        {"typeof list.ownerDocument.readyState + typeof document.readyState", "undefinedstring"},
        {"document.getElementById('menu')", "null"},
    });
}

TEST_F(JsNodeTest, TextOperationsForwardToTheCharacterData)
{
    ASSERT_TRUE(host_.execute("var text = document.createTextNode('hello world');"
                              "document.body.appendChild(text);"
                              "var rest = text.splitText(5);"
                              "text.appendData('!'); rest.deleteData(0, 1); rest.insertData(0, '_');"
                              "rest.replaceData(1, 5, 'earth');"));
    ExpectCases({
        {"text.data + '|' + rest.data + '|' + text.length", "hello!|_earth|6"},
        {"text.substringData(1, 3)", "ell"},
        {"document.body.childNodes.length", "2"},
    });
}

TEST_F(JsNodeTest, ArgumentsThatAreNoNodesChangeNothing)
{
    ExpectCases({
        {"document.body.appendChild({}) === null", "true"},
        {"document.body.appendChild(5) === null", "true"},
        {"document.body.appendChild(document.createEvent('Event')) === null", "true"},
        {"document.body.setAttributeNode(document.createElement('x')) === null", "true"},
        {"document.body.hasChildNodes() || document.body.hasAttributes()", "false"},
    });
}

TEST_F(JsNodeTest, ParsedDocumentsThroughTheImplementation)
{
    ASSERT_TRUE(host_.execute(
        "var type = document.implementation.createDocumentType('page', 'public-id', 'system-id');"
        "var made = document.implementation.createDocument('', 'page', type);"
        "var other = document.implementation.createDocument('', 'page', document.body);"));
    ExpectCases({
        {"made.documentElement.tagName + ' ' + made.doctype.name + ' ' + made.doctype.publicId", "page page public-id"},
        {"typeof made.doctype.nodeType + typeof made.doctype.parentNode", "undefinedundefined"},
        {"other.doctype === null || other.doctype.name === ''", "true"},
        {"document.implementation.hasFeature('XML', '1.0')", "true"},
    });
}

TEST_F(JsNodeTest, HeadAndBodyLookUps)
{
    // The XML response of a request is the way scripts get other documents.
    struct Case
    {
        QByteArray xml;
        char const* expected;
    };
    Case const cases[] = {
        {"<html><frameset/></html>", "frameset undefined"},
        {"<html><div><body id='deep'/></div><body/></html>", "body undefined"},
        {"<html><head/></html>", "undefined head"},
        {"<not closed", "undefined undefined"},
        {"", "undefined undefined"},
    };
    for (Case const& c : cases)
    {
        QScriptValue const parsed = Scripting::Private::JsDocument::load(host_.getEngine(), c.xml);
        host_.getEngine()->globalObject().setProperty("parsed", parsed);
        EXPECT_EQ(Text("(parsed.body ? parsed.body.tagName : typeof parsed.body) + ' ' + "
                       "(parsed.head ? parsed.head.tagName : typeof parsed.head)"),
                  c.expected)
            << c.xml.constData();
    }
    EXPECT_EQ(Text("parsed.documentElement"), "null");
}

TEST_F(JsNodeTest, DocumentTypeEntitiesAndProcessingInstructions)
{
    QScriptValue const parsed = Scripting::Private::JsDocument::load(host_.getEngine(), "<!DOCTYPE r><?pi data?><r/>");
    host_.getEngine()->globalObject().setProperty("parsed", parsed);
    ExpectCases({
        {"parsed.doctype.name + ',' + (parsed.doctype.entities instanceof Array)", "r,true"},
        {"parsed.doctype.entities.length + ',' + parsed.doctype.notations.length + ',' + "
         "(parsed.doctype.internalSubset === '')",
         "0,0,true"},
        {"parsed.childNodes[0] + ',' + parsed.firstChild + ',' + parsed.childNodes[1].tagName", "null,null,r"},
    });
}

// A reply that declares anything is no document to a script.
TEST_F(JsNodeTest, AReplyThatDeclaresAnythingIsNoDocument)
{
    for (XmlDeclarationForm const& form : XmlDeclarationForms())
    {
        QScriptValue const parsed = Scripting::Private::JsDocument::load(host_.getEngine(), form.document);
        host_.getEngine()->globalObject().setProperty("parsed", parsed);
        EXPECT_EQ(Text("parsed === null ? 'null' : parsed.documentElement.tagName"),
                  form.reason != nullptr ? "null" : form.document.contains("<html>") ? "html" : "r")
            << form.name;
    }
}

TEST_F(JsNodeTest, CreateEventKnowsThreeNames)
{
    ExpectCases({
        {"document.createEvent('Event').type + document.createEvent('Events').type + "
         "document.createEvent('HTMLEvents').type",
         ""},
        {"document.createEvent('Event') === document.createEvent('Event')", "false"},
    });
    for (char const* name : {"event", "MouseEvents", ""})
    {
        EXPECT_EQ(Text(QString("try { document.createEvent('%1'); 'no error' } catch (e) {"
                               " e.message + ':' + (e.code == DOMException.NOT_SUPPORTED_ERR) }")
                           .arg(name)),
                  "Unsupported event type:true")
            << name;
    }
}

} // namespace Testing
} // namespace Zorv
