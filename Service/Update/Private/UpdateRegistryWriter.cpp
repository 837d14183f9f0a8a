#include "Service/Update/Private/UpdateRegistry.h"

#include <QDomDocument>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

void AppendTextElement(QDomDocument& document, QDomElement& parent, char const* name, QString const& text)
{
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

} // namespace

QString UpdateRegistry::ToXml(bool withPath, int indent) const
{
    QDomDocument document;
    QDomElement root = document.createElement(XML_ROOT_TAG_NAME);
    document.appendChild(root);
    QDomElement items = document.createElement(XML_ITEMS_TAG_NAME);
    root.appendChild(items);
    for (auto entry = items_.cbegin(); entry != items_.cend(); ++entry)
    {
        Item const& item = entry.value();
        char const* typeText = nullptr;
        switch (item.type)
        {
        case ITEM_TYPE_Package:
            typeText = XML_TYPE_PACKAGE;
            break;
        case ITEM_TYPE_Content:
            typeText = XML_TYPE_CONTENT;
            break;
        case ITEM_TYPE_Updater:
            continue;
        default:
            UNEXPECTED_SWITCH_VALUE(item.type);
        }
        QDomElement element = document.createElement(XML_ITEM_TAG_NAME);
        AppendTextElement(document, element, XML_TYPE_TAG_NAME, typeText);
        AppendTextElement(document, element, XML_ID_TAG_NAME, entry.key());
        if (item.hasVersion)
            AppendTextElement(document, element, XML_VERSION_TAG_NAME, item.version.ToString());
        AppendTextElement(document, element, XML_MD5_TAG_NAME, item.md5);
        if (withPath)
            AppendTextElement(document, element, XML_PATH_TAG_NAME, item.path);
        items.appendChild(element);
    }
    return document.toString(indent);
}

} // namespace Private
} // namespace Update
} // namespace Zorv
