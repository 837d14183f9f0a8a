#include "Service/Update/Private/UpdateRegistry.h"

#include "Basis/System/Logger.h"
#include "Basis/System/XmlDocumentReader.h"
#include "Service/Update/Private/ItemPathRules.h"

#include <QDomNodeList>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// name(value), ... in name order.
QString FormatConstraints(ConstraintMap const& constraints)
{
    QStringList entries;
    for (auto constraint = constraints.cbegin(); constraint != constraints.cend(); ++constraint)
        entries.append(constraint.key() + "(" + constraint.value()->GetValue() + ")");
    return entries.join(", ");
}

// Case is ignored in the texts of a type and an install condition.
bool IsText(QString const& text, char const* expected)
{
    return text.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

bool IsSameContent(UpdateRegistry::Item const& first, UpdateRegistry::Item const& second)
{
    return first.installCondition == second.installCondition && first.isHiddenUpdate == second.isHiddenUpdate &&
           first.hasVersion == second.hasVersion && first.version.CompareTo(second.version) == 0 &&
           first.md5 == second.md5 && first.path == second.path && first.signature == second.signature &&
           first.signatureId == second.signatureId;
}

} // namespace

bool UpdateRegistry::LoadXml(QString const& xml, bool logConstraints)
{
    Clear();
    if (logConstraints)
        LogConstraints();
    bool const loaded = LoadXmlImpl(xml);
    if (!loaded)
        Clear();
    return loaded;
}

void UpdateRegistry::LogConstraints() const
{
    LOG_INFO("UpdateRegistry: Loading an XML with the following constraints: ");
    for (ConstraintMap const& configuration : constraintConfiguration_)
    {
        if (!configuration.isEmpty())
            LOG_INFO("[" << FormatConstraints(configuration) << "]");
    }
    LOG_INFO("Constant Constraints: [" << FormatConstraints(GetConstantConstraints()) << "]");
}

bool UpdateRegistry::LoadXmlImpl(QString const& xml)
{
    if (xml.isEmpty())
        return true;
    QString const depthFault = System::XmlDocumentReader::DepthFault(xml);
    if (!depthFault.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML error: " << depthFault);
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, false, &message, &line, &column))
    {
        LOG_ERROR("UpdateRegistry: XML contains error (" << message << ") at line " << line << ", column "
                                                         << column);
        return false;
    }
    QString const rootName = document.documentElement().tagName();
    if (rootName != XML_ROOT_TAG_NAME)
    {
        LOG_ERROR("UpdateRegistry: XML error: wrong root tag name: " << rootName);
        return false;
    }
    updateHosts_ = ItemPathRules::GetUpdateHosts();
    return ProcessDocument(document);
}

bool UpdateRegistry::ProcessDocument(QDomDocument const& document)
{
    return LoadSection(document, XML_ENTRY_ACTIONS_TAG_NAME, XML_ENTRY_ACTION_TAG_NAME, MAX_ENTRY_ACTIONS,
                       &UpdateRegistry::LoadEntryActionElement) &&
           LoadSection(document, XML_ITEMS_TAG_NAME, XML_ITEM_TAG_NAME, MAX_ITEMS, &UpdateRegistry::LoadItemElement) &&
           LoadSection(document, XML_CERTIFICATES_TAG_NAME, XML_CERTIFICATE_TAG_NAME, MAX_CERTIFICATES,
                       &UpdateRegistry::LoadCertificateElement);
}

bool UpdateRegistry::LoadSection(QDomDocument const& document, char const* sectionName, char const* memberName,
                                 int maxMembers, bool (UpdateRegistry::*loadMember)(QDomElement const&))
{
    QDomNodeList const sections = document.elementsByTagName(sectionName);
    if (sections.isEmpty())
        return true;
    if (sections.size() > 1)
    {
        LOG_ERROR("UpdateRegistry: XML error: wrong number of " << sectionName << " elements: " << sections.size());
        return false;
    }
    QDomNodeList const members = sections.at(0).toElement().elementsByTagName(memberName);
    if (members.size() > maxMembers)
    {
        LOG_ERROR("UpdateRegistry: XML error: more than " << maxMembers << " " << memberName << " elements");
        return false;
    }
    for (int i = 0; i < members.size(); ++i)
    {
        if (!(this->*loadMember)(members.at(i).toElement()))
            return false;
    }
    return true;
}

bool UpdateRegistry::LoadEntryActionElement(QDomElement const& element)
{
    QString command;
    QMap<QString, QString> constraints;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        if (child.tagName() == XML_COMMAND_TAG_NAME)
            command = child.text();
        else if (child.tagName() == XML_CONSTRAINTS_TAG_NAME && !LoadConstraints(child, constraints))
            return false;
    }
    if (!CheckConstraints(constraints))
        return true;
    if (entryAction_.isEmpty())
    {
        entryAction_ = command;
        return true;
    }
    LOG_ERROR("UpdateRegistry: Multiple entry action for the same constraints");
    return false;
}

bool UpdateRegistry::LoadItemElement(QDomElement const& element)
{
    Item item;
    QString id;
    QString typeText;
    QMap<QString, QString> constraints;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        QString const name = child.tagName();
        if (name == XML_ID_TAG_NAME)
            id = child.text();
        else if (name == XML_VERSION_TAG_NAME)
        {
            item.version = System::Version(child.text());
            item.hasVersion = true;
        }
        else if (name == XML_MD5_TAG_NAME)
            item.md5 = child.text();
        else if (name == XML_TYPE_TAG_NAME)
        {
            typeText = child.text();
            if (IsText(typeText, XML_TYPE_PACKAGE))
                item.type = ITEM_TYPE_Package;
            else if (IsText(typeText, XML_TYPE_CONTENT))
                item.type = ITEM_TYPE_Content;
            else if (IsText(typeText, XML_TYPE_UPDATER))
                item.type = ITEM_TYPE_Updater;
        }
        else if (name == XML_PATH_TAG_NAME)
            item.path = child.text();
        else if (name == XML_ITEM_INSTALL_CONDITION_TAG_NAME)
        {
            QString const text = child.text();
            if (IsText(text, XML_ITEM_INSTALL_CONDITION_RUNTIME))
                item.installCondition = ITEM_INSTALL_CONDITION_Runtime;
            else if (IsText(text, XML_ITEM_INSTALL_CONDITION_NO_SERVICE))
                item.installCondition = ITEM_INSTALL_CONDITION_NoService;
            else if (IsText(text, XML_ITEM_INSTALL_CONDITION_SETUP))
                item.installCondition = ITEM_INSTALL_CONDITION_Setup;
        }
        else if (name == XML_HIDDEN_UPDATE_TAG_NAME)
            item.isHiddenUpdate = IsText(child.text(), XML_TRUE);
        else if (name == XML_SIGNATURE_TAG_NAME)
        {
            QString const signature = child.text();
            QString const signatureId = child.attribute(XML_SIGNATURE_ATTRIBUTE_ID);
            if (!signature.isEmpty() && !signatureId.isEmpty())
            {
                item.signature = signature;
                item.signatureId = signatureId;
            }
        }
        else if (name == XML_CONSTRAINTS_TAG_NAME && !LoadConstraints(child, constraints))
            return false;
    }
    if (item.type == ITEM_TYPE_Unknown)
    {
        LOG_WARN("UpdateRegistry: found item with unknown type: " << typeText);
        return true;
    }
    if (!CheckConstraints(constraints))
        return true;
    if (id.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML contains an item without an id");
        return false;
    }
    if (item.md5.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML contains an item without md5");
        return false;
    }
    return StoreItem(id, item);
}

bool UpdateRegistry::StoreItem(QString const& id, Item const& item)
{
    QString const fault = ItemPathRules::FindFault(id, item.path, updateHosts_);
    if (!fault.isEmpty())
    {
        LOG_WARN("UpdateRegistry: item dropped, " << fault << " (ID = " << id.left(ItemPathRules::MAX_ID_LENGTH)
                                                   << ")");
        return true;
    }
    auto const existing = items_.constFind(id);
    if (existing != items_.constEnd())
    {
        if (IsSameContent(existing.value(), item))
            return true;
        LOG_ERROR("UpdateRegistry: duplicated items (different content) with ID = " << id);
        return false;
    }
    items_.insert(id, item);
    return true;
}

bool UpdateRegistry::LoadCertificateElement(QDomElement const& element)
{
    QString const id = element.attribute(XML_CERTIFICATE_ATTRIBUTE_ID);
    QString const certificate = element.text();
    if (id.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: certificate ID is empty");
        return false;
    }
    if (certificate.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: certificate is empty");
        return false;
    }
    if (certificates_.contains(id))
    {
        LOG_ERROR("UpdateRegistry: multiple certificates with id = " << id);
        return false;
    }
    certificates_.insert(id, certificate);
    return true;
}

bool UpdateRegistry::LoadConstraints(QDomElement const& element, QMap<QString, QString>& constraints)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        constraints.insert(child.tagName(), child.text());
        if (constraints.size() > MAX_CONSTRAINTS_PER_ELEMENT)
        {
            LOG_ERROR("UpdateRegistry: XML error: more than " << MAX_CONSTRAINTS_PER_ELEMENT
                                                              << " constraints in one element");
            return false;
        }
    }
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
