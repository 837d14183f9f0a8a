#include "Service/Update/Private/UpdateRegistry.h"

#include "Basis/System/Logger.h"
#include "Basis/System/XmlDocumentReader.h"
#include "Service/Update/Private/CatalogueReader.h"
#include "Service/Update/Private/ItemPathRules.h"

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

bool IsSameContent(UpdateRegistry::Item const& first, UpdateRegistry::Item const& second)
{
    return first.installCondition == second.installCondition && first.isHiddenUpdate == second.isHiddenUpdate &&
           first.hasVersion == second.hasVersion && first.version.CompareTo(second.version) == 0 &&
           first.md5 == second.md5 && first.path == second.path && first.signature == second.signature &&
           first.signatureId == second.signatureId;
}

} // namespace

bool UpdateRegistry::LoadXml(QString const& xml, bool logConstraints, System::Delegate<bool()> const& isCanceled)
{
    Clear();
    if (logConstraints)
        LogConstraints();
    bool const loaded = LoadXmlImpl(xml, isCanceled);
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

bool UpdateRegistry::LoadXmlImpl(QString const& xml, System::Delegate<bool()> const& isCanceled)
{
    if (xml.isEmpty())
        return true;
    QString const depthFault = System::XmlDocumentReader::DepthFault(xml);
    if (!depthFault.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML error: " << depthFault);
        return false;
    }
    CatalogueReader document;
    if (!document.Read(xml, isCanceled))
    {
        LOG_INFO("UpdateRegistry: reading the XML stopped at the cancel");
        return false;
    }
    if (document.HasError())
    {
        LOG_ERROR("UpdateRegistry: XML contains error (" << document.GetError() << ") at line "
                                                         << document.GetErrorLine() << ", column "
                                                         << document.GetErrorColumn());
        return false;
    }
    QString const& rootName = document.GetRootName();
    if (rootName != XML_ROOT_TAG_NAME)
    {
        LOG_ERROR("UpdateRegistry: XML error: wrong root tag name: " << rootName);
        return false;
    }
    updateHosts_ = ItemPathRules::GetUpdateHosts();
    return ProcessDocument(document);
}

bool UpdateRegistry::ProcessDocument(CatalogueReader const& document)
{
    return LoadSection(document, CatalogueReader::SECTION_EntryActions, XML_ENTRY_ACTIONS_TAG_NAME,
                       XML_ENTRY_ACTION_TAG_NAME, MAX_ENTRY_ACTIONS, &UpdateRegistry::LoadEntryActionElement) &&
           LoadSection(document, CatalogueReader::SECTION_Items, XML_ITEMS_TAG_NAME, XML_ITEM_TAG_NAME, MAX_ITEMS,
                       &UpdateRegistry::LoadItemElement) &&
           LoadSection(document, CatalogueReader::SECTION_Certificates, XML_CERTIFICATES_TAG_NAME,
                       XML_CERTIFICATE_TAG_NAME, MAX_CERTIFICATES, &UpdateRegistry::LoadCertificateElement);
}

bool UpdateRegistry::LoadSection(CatalogueReader const& document, int section, char const* sectionName,
                                 char const* memberName, int maxMembers,
                                 bool (UpdateRegistry::*loadMember)(CatalogueReader const&, KeptMember const&))
{
    auto const kind = static_cast<CatalogueReader::SECTION>(section);
    int const sections = document.GetSectionCount(kind);
    if (sections == 0)
        return true;
    if (sections > 1)
    {
        LOG_ERROR("UpdateRegistry: XML error: wrong number of " << sectionName << " elements: " << sections);
        return false;
    }
    if (document.GetMemberCount(kind) > maxMembers)
    {
        LOG_ERROR("UpdateRegistry: XML error: more than " << maxMembers << " " << memberName << " elements");
        return false;
    }
    for (KeptMember const& member : document.GetMembers(kind))
    {
        if (!(this->*loadMember)(document, member))
            return false;
    }
    return true;
}

bool UpdateRegistry::LoadEntryActionElement(CatalogueReader const& document, KeptMember const& element)
{
    QMap<QString, QString> constraints;
    if (!LoadConstraints(document, element, constraints))
        return false;
    if (!CheckConstraints(constraints))
        return true;
    if (entryAction_.isEmpty())
    {
        entryAction_ = document.Text(element.command);
        return true;
    }
    LOG_ERROR("UpdateRegistry: Multiple entry action for the same constraints");
    return false;
}

bool UpdateRegistry::LoadItemElement(CatalogueReader const& document, KeptMember const& element)
{
    QMap<QString, QString> constraints;
    if (!LoadConstraints(document, element, constraints))
        return false;
    if (element.type == ITEM_TYPE_Unknown)
    {
        LOG_WARN("UpdateRegistry: found item with unknown type: " << document.Text(element.typeText));
        return true;
    }
    if (!CheckConstraints(constraints))
        return true;
    QString const id = document.Text(element.itemId);
    if (id.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML contains an item without an id");
        return false;
    }
    Item item;
    item.type = element.type;
    item.installCondition = element.installCondition;
    item.isHiddenUpdate = element.isHiddenUpdate;
    item.hasVersion = element.hasVersion;
    if (element.hasVersion)
        item.version = System::Version(document.Text(element.version));
    item.md5 = document.Text(element.md5);
    if (item.md5.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML contains an item without md5");
        return false;
    }
    item.path = document.Text(element.path);
    item.signature = document.Text(element.signature);
    item.signatureId = element.signatureId;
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

bool UpdateRegistry::LoadCertificateElement(CatalogueReader const& document, KeptMember const& element)
{
    QString const& id = element.id;
    QString const certificate = document.Text(element.text);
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

bool UpdateRegistry::LoadConstraints(CatalogueReader const& document, KeptMember const& element,
                                     QMap<QString, QString>& constraints)
{
    if (element.hasTooManyConstraints)
    {
        LOG_ERROR("UpdateRegistry: XML error: more than " << MAX_CONSTRAINTS_PER_ELEMENT
                                                          << " constraints in one element");
        return false;
    }
    for (KeptConstraint const& constraint : element.constraints)
        constraints.insert(document.Name(constraint.name), document.Text(constraint.value));
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
