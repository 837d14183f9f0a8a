/*
 * Turns an update registry's state into plain text, so that two ways of loading the same XML can
 * be compared as strings. The free Describe gathers that text from an UpdateRegistry's getters,
 * while DomRegistryReading loads the XML from a DOM itself and formats its result with the same
 * helpers. Its loading runs from Load through Section to one handler for each member element. A
 * handler returns true to go on, also for a member it skips, and false to end the load. Results
 * and log lines gather in the object's fields.
 */
#pragma once

#include "Basis/System/XmlDocumentReader.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QStringList>

namespace UpdateRegistryTesting {

using Zorv::Update::Private::ITEM_INSTALL_CONDITION_NoService;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_Runtime;
using Zorv::Update::Private::ITEM_INSTALL_CONDITION_Setup;
using Zorv::Update::Private::ITEM_TYPE_Content;
using Zorv::Update::Private::ITEM_TYPE_Package;
using Zorv::Update::Private::ITEM_TYPE_Unknown;
using Zorv::Update::Private::ITEM_TYPE_Updater;
using Zorv::Update::Private::ItemPathRules;
using Zorv::Update::Private::UpdateRegistry;

// What a registry holds after a load, one line a field, and the ERROR and
// WARN lines of the load.
struct RegistryReading
{
    bool loaded = false;
    QString registry;
    QStringList lines;
};

inline QString DescribeItem(QString const& id, UpdateRegistry::Item const& item)
{
    // The five strings go into one arg call, so a percent sign in one of them is not taken for the
    // place of the next. The enums and the flag appear as numbers. hasVersion is not shown.
    return QString("item %1: %2 %3 %4 %5 md5=%6 path=%7 signature=%8/%9\n")
        .arg(id)
        .arg(item.type)
        .arg(item.installCondition)
        .arg(item.isHiddenUpdate)
        .arg(item.version.ToString(), item.md5, item.path, item.signatureId, item.signature);
}

// Certificates come in the order of their ids, as the map is sorted. With an empty action and no
// certificates this is also the text of a failed load.
inline QString DescribeRest(QString const& entryAction, QMap<QString, QString> const& certificates)
{
    QString text = "entry action: " + entryAction + "\n";
    for (auto certificate = certificates.cbegin(); certificate != certificates.cend(); ++certificate)
        text += "certificate " + certificate.key() + ": " + certificate.value() + "\n";
    return text;
}

inline QString Describe(UpdateRegistry const& registry)
{
    QString text = DescribeRest(registry.GetEntryAction(), registry.GetAllCertificates());
    // The item lines follow the order of GetAllIds, while the DOM reading lists its items by
    // sorted id: the two texts match only if both orders agree.
    for (QString const& id : registry.GetAllIds())
    {
        UpdateRegistry::Item item;
        item.type = registry.GetItemType(id);
        item.installCondition = registry.GetItemInstallCondition(id);
        item.isHiddenUpdate = registry.IsItemHiddenUpdate(id);
        item.version = registry.GetItemVersion(id);
        item.md5 = registry.GetItemMd5(id);
        item.path = registry.GetItemPath(id);
        item.signatureId = registry.GetItemSignatureId(id);
        item.signature = registry.GetItemSignature(id);
        text += DescribeItem(id, item);
    }
    return text;
}

// The registry's reading as it was when it built the whole DOM first: the
// reference the streaming reader is held to. It fills a registry through
// its public surface and writes the lines the registry wrote.
class DomRegistryReading
{
public:
    explicit DomRegistryReading(UpdateRegistry const& checker) : checker_(checker) {}

    // Meant for one document per object: the fields it fills are not cleared, so a second call
    // would add to the first one's items and lines.
    RegistryReading Read(QString const& xml)
    {
        RegistryReading reading;
        reading.loaded = Load(xml);
        // A failed load shows as an empty registry, whatever was gathered before the failure. The
        // lines still tell what happened up to it.
        reading.registry = reading.loaded ? Describe() : DescribeRest(QString(), {});
        reading.lines = lines_;
        return reading;
    }

private:
    bool Load(QString const& xml)
    {
        // Empty text counts as a loaded, empty registry and writes no line. The DOM parser would
        // refuse it.
        if (xml.isEmpty())
            return true;
        // Checked before setContent, so text nested too deeply is refused before a DOM is built
        // from it.
        QString const depthFault = Zorv::System::XmlDocumentReader::DepthFault(xml);
        if (!depthFault.isEmpty())
            return Error("XML error: " + depthFault);
        QDomDocument document;
        if (!document.setContent(xml, false))
            return Error("XML contains error (");
        QString const rootName = document.documentElement().tagName();
        if (rootName != UpdateRegistry::XML_ROOT_TAG_NAME)
            return Error("XML error: wrong root tag name: " + rootName);
        hosts_ = ItemPathRules::GetUpdateHosts();
        // The sections load in this order, wherever they stand in the document, and the first
        // failure skips the rest. A load thus writes at most one ERROR line, as its last, though
        // WARN lines may precede it. hosts_ must be set by now, as Item judges paths by it.
        return Section(document, "EntryActions", "EntryAction", UpdateRegistry::MAX_ENTRY_ACTIONS,
                       &DomRegistryReading::EntryAction) &&
               Section(document, "Items", "Item", UpdateRegistry::MAX_ITEMS, &DomRegistryReading::Item) &&
               Section(document, "Certs", "Cert", UpdateRegistry::MAX_CERTIFICATES, &DomRegistryReading::Certificate);
    }

    bool Error(QString const& line)
    {
        lines_.append("ERROR UpdateRegistry: " + line);
        return false;
    }

    // A missing section is fine, a repeated one is an error. elementsByTagName finds elements at
    // any depth, so a section nested elsewhere counts too.
    bool Section(QDomDocument const& document, char const* sectionName, char const* memberName, int maxMembers,
                 bool (DomRegistryReading::*loadMember)(QDomElement const&))
    {
        QDomNodeList const sections = document.elementsByTagName(sectionName);
        if (sections.isEmpty())
            return true;
        if (sections.size() > 1)
            return Error(QString("XML error: wrong number of %1 elements: %2").arg(sectionName).arg(sections.size()));
        QDomNodeList const members = sections.at(0).toElement().elementsByTagName(memberName);
        // Counts the elements as they stand, before any is loaded, so repeats and members that
        // would be skipped count towards the bound.
        if (members.size() > maxMembers)
            return Error(QString("XML error: more than %1 %2 elements").arg(maxMembers).arg(memberName));
        for (int i = 0; i < members.size(); ++i)
        {
            if (!(this->*loadMember)(members.at(i).toElement()))
                return false;
        }
        return true;
    }

    bool Constraints(QDomElement const& element, QMap<QString, QString>& constraints)
    {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        {
            // A repeated tag replaces the earlier text and does not grow the map, so the bound is
            // on distinct names. Several Constraints children of one element share the caller's
            // map.
            constraints.insert(child.tagName(), child.text());
            if (constraints.size() > UpdateRegistry::MAX_CONSTRAINTS_PER_ELEMENT)
                return Error("XML error: more than 64 constraints in one element");
        }
        return true;
    }

    bool EntryAction(QDomElement const& element)
    {
        QString command;
        QMap<QString, QString> constraints;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        {
            if (child.tagName() == "Command")
                command = child.text();
            else if (child.tagName() == "Constraints" && !Constraints(child, constraints))
                return false;
        }
        // Judged after the loop, so Constraints may stand before or after Command. An action that
        // does not apply here is passed over and cannot conflict.
        if (!checker_.CheckConstraints(constraints))
            return true;
        // Empty means not yet set: after an empty command a later one is still taken, but after
        // "a" any further applicable action fails, even another "a".
        if (entryAction_.isEmpty())
        {
            entryAction_ = command;
            return true;
        }
        return Error("Multiple entry action for the same constraints");
    }

    // Ignores case for values, so "package" is "Package". Tag names are compared exactly.
    static bool Is(QString const& text, char const* expected)
    {
        return text.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
    }

    bool Item(QDomElement const& element)
    {
        UpdateRegistry::Item item;
        QString id;
        QString typeText;
        QMap<QString, QString> constraints;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        {
            QString const name = child.tagName();
            QString const text = child.text();
            if (name == "Id")
                id = text;
            else if (name == "Version")
            {
                item.version = Zorv::System::Version(text);
                item.hasVersion = true;
            }
            else if (name == "Md5")
                item.md5 = text;
            else if (name == "Type")
            {
                // Kept for the warning below, since a text that matches no type leaves item.type
                // as it was.
                typeText = text;
                if (Is(text, "Package"))
                    item.type = ITEM_TYPE_Package;
                else if (Is(text, "Content"))
                    item.type = ITEM_TYPE_Content;
                else if (Is(text, "Updater"))
                    item.type = ITEM_TYPE_Updater;
            }
            else if (name == "Path")
                item.path = text;
            else if (name == "InstallCondition")
            {
                if (Is(text, "Runtime"))
                    item.installCondition = ITEM_INSTALL_CONDITION_Runtime;
                else if (Is(text, "NoService"))
                    item.installCondition = ITEM_INSTALL_CONDITION_NoService;
                else if (Is(text, "Setup"))
                    item.installCondition = ITEM_INSTALL_CONDITION_Setup;
            }
            else if (name == "HiddenUpdate")
                item.isHiddenUpdate = Is(text, "true");
            else if (name == "Signature" && !text.isEmpty() && !child.attribute("id").isEmpty())
            {
                // Text and id are set together or not at all: a signature lacking either is
                // ignored.
                item.signature = text;
                item.signatureId = child.attribute("id");
            }
            else if (name == "Constraints" && !Constraints(child, constraints))
                return false;
        }
        // The order of these checks decides the outcome: an unknown type only warns, and an item
        // whose constraints do not hold is skipped before a missing id or md5 could fail the load.
        if (item.type == ITEM_TYPE_Unknown)
        {
            lines_.append("WARN  UpdateRegistry: found item with unknown type: " + typeText);
            return true;
        }
        if (!checker_.CheckConstraints(constraints))
            return true;
        if (id.isEmpty())
            return Error("XML contains an item without an id");
        if (item.md5.isEmpty())
            return Error("XML contains an item without md5");
        QString const fault = ItemPathRules::FindFault(id, item.path, hosts_);
        if (!fault.isEmpty())
        {
            // A path fault drops this item and the load goes on. Not being stored, it cannot clash
            // with a later item of the same id. The id is cut to keep the line short.
            lines_.append("WARN  UpdateRegistry: item dropped, " + fault +
                          " (ID = " + id.left(ItemPathRules::MAX_ID_LENGTH) + ")");
            return true;
        }
        auto const existing = items_.constFind(id);
        if (existing == items_.constEnd())
        {
            items_.insert(id, item);
            return true;
        }
        // A repeat that agrees in these fields is ignored and the first stays. Versions are
        // compared by value, and hasVersion tells a stated version from an absent one.
        UpdateRegistry::Item const& first = existing.value();
        if (first.installCondition == item.installCondition && first.isHiddenUpdate == item.isHiddenUpdate &&
            first.hasVersion == item.hasVersion && first.version.CompareTo(item.version) == 0 &&
            first.md5 == item.md5 && first.path == item.path && first.signature == item.signature &&
            first.signatureId == item.signatureId)
            return true;
        return Error("duplicated items (different content) with ID = " + id);
    }

    // Unlike an item, a certificate may not repeat its id even with the same text.
    bool Certificate(QDomElement const& element)
    {
        QString const id = element.attribute("id");
        QString const certificate = element.text();
        if (id.isEmpty())
            return Error("certificate ID is empty");
        if (certificate.isEmpty())
            return Error("certificate is empty");
        if (certificates_.contains(id))
            return Error("multiple certificates with id = " + id);
        certificates_.insert(id, certificate);
        return true;
    }

    QString Describe() const
    {
        QString text = DescribeRest(entryAction_, certificates_);
        for (auto item = items_.cbegin(); item != items_.cend(); ++item)
            text += DescribeItem(item.key(), item.value());
        return text;
    }

    // Held by reference, so it must outlive this object. It is asked only whether constraints
    // hold, and nothing is loaded into it.
    UpdateRegistry const& checker_;
    QStringList hosts_;
    QStringList lines_;
    QString entryAction_;
    QMap<QString, UpdateRegistry::Item> items_;
    QMap<QString, QString> certificates_;
};

} // namespace UpdateRegistryTesting
