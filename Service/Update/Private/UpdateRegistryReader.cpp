#include "Service/Update/Private/UpdateRegistry.h"

#include "Basis/System/Logger.h"
#include "Basis/System/XmlDocumentReader.h"
#include "Service/Update/Private/CatalogueCopies.h"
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
    bool canceled = false;
    QString const depthFault = System::XmlDocumentReader::DepthFault(xml, isCanceled, &canceled);
    if (!depthFault.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML error: " << depthFault);
        return false;
    }
    CatalogueReader document;
    if (canceled || !document.Read(xml, isCanceled))
        return Canceled();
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
    return ProcessDocument(document, isCanceled);
}

bool UpdateRegistry::ProcessDocument(CatalogueReader const& document, System::Delegate<bool()> const& isCanceled)
{
    CatalogueCopies copies(document, isCanceled);
    bool const loaded =
        LoadSection(copies, CatalogueReader::SECTION_EntryActions, XML_ENTRY_ACTIONS_TAG_NAME,
                    XML_ENTRY_ACTION_TAG_NAME, MAX_ENTRY_ACTIONS, &UpdateRegistry::LoadEntryActionElement) &&
        LoadSection(copies, CatalogueReader::SECTION_Items, XML_ITEMS_TAG_NAME, XML_ITEM_TAG_NAME, MAX_ITEMS,
                    &UpdateRegistry::LoadItemElement) &&
        LoadSection(copies, CatalogueReader::SECTION_Certificates, XML_CERTIFICATES_TAG_NAME,
                    XML_CERTIFICATE_TAG_NAME, MAX_CERTIFICATES, &UpdateRegistry::LoadCertificateElement);
    if (copies.IsCanceled())
        return Canceled();
    if (copies.IsPastBound())
    {
        LOG_ERROR("UpdateRegistry: XML error: the members' texts come to more than the "
                  << document.GetKeptLength() << " characters the document holds: members nested in members");
    }
    return loaded;
}

bool UpdateRegistry::Canceled()
{
    LOG_INFO("UpdateRegistry: reading the XML stopped at the cancel");
    return false;
}

bool UpdateRegistry::LoadSection(CatalogueCopies& copies, int section, char const* sectionName,
                                 char const* memberName, int maxMembers,
                                 bool (UpdateRegistry::*loadMember)(CatalogueCopies&, KeptMember const&))
{
    CatalogueReader const& document = copies.Document();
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
        if (member.idMayHoldUndeclaredEntity)
        {
            LOG_ERROR("UpdateRegistry: XML error: an id in a " << memberName
                                                               << " element spells an entity reference the document"
                                                                  " may not declare");
            return false;
        }
        if (!(this->*loadMember)(copies, member))
            return false;
    }
    return true;
}

bool UpdateRegistry::LoadEntryActionElement(CatalogueCopies& copies, KeptMember const& element)
{
    QMap<QString, QString> constraints;
    if (!LoadConstraints(copies, element, constraints))
        return false;
    if (!CheckConstraints(constraints))
        return true;
    if (entryAction_.isEmpty())
        return copies.Copy(element.command, entryAction_);
    LOG_ERROR("UpdateRegistry: Multiple entry action for the same constraints");
    return false;
}

bool UpdateRegistry::LoadItemElement(CatalogueCopies& copies, KeptMember const& element)
{
    QMap<QString, QString> constraints;
    if (!LoadConstraints(copies, element, constraints))
        return false;
    if (element.type == ITEM_TYPE_Unknown)
    {
        QString type;
        if (!copies.Copy(element.typeText, type))
            return false;
        LOG_WARN("UpdateRegistry: found item with unknown type: " << type);
        return true;
    }
    if (!CheckConstraints(constraints))
        return true;
    QString id;
    if (!copies.Copy(element.itemId, id))
        return false;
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
    QString version;
    if (!copies.Copy(element.version, version) || !copies.Copy(element.md5, item.md5))
        return false;
    if (element.hasVersion)
        item.version = System::Version(version);
    if (item.md5.isEmpty())
    {
        LOG_ERROR("UpdateRegistry: XML contains an item without md5");
        return false;
    }
    if (!copies.Copy(element.path, item.path) || !copies.Copy(element.signature, item.signature))
        return false;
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

bool UpdateRegistry::LoadCertificateElement(CatalogueCopies& copies, KeptMember const& element)
{
    QString const& id = element.id;
    QString certificate;
    if (!copies.Copy(element.text, certificate))
        return false;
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

bool UpdateRegistry::LoadConstraints(CatalogueCopies& copies, KeptMember const& element,
                                     QMap<QString, QString>& constraints)
{
    if (element.hasTooManyConstraints)
    {
        LOG_ERROR("UpdateRegistry: XML error: more than " << MAX_CONSTRAINTS_PER_ELEMENT
                                                          << " constraints in one element");
        return false;
    }
    for (KeptConstraint const& constraint : element.constraints)
    {
        QString value;
        if (!copies.Copy(constraint.value, value))
            return false;
        constraints.insert(copies.Document().Name(constraint.name), value);
    }
    return true;
}

} // namespace Private
} // namespace Update
} // namespace Zorv
