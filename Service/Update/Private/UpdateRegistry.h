#pragma once

#include "Basis/System/Delegate.h"
#include "Basis/System/Version.h"
#include "Service/Update/Constraint.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

class CatalogueCopies;
class CatalogueReader;
struct KeptMember;

enum ITEM_TYPE : int
{
    ITEM_TYPE_Unknown = 0,
    ITEM_TYPE_Package = 1,
    ITEM_TYPE_Content = 2,
    ITEM_TYPE_Updater = 3
};

enum ITEM_INSTALL_CONDITION : int
{
    ITEM_INSTALL_CONDITION_Unknown = 0,
    ITEM_INSTALL_CONDITION_Runtime = 1,
    ITEM_INSTALL_CONDITION_NoService = 2,
    ITEM_INSTALL_CONDITION_Setup = 3
};

// One set of update items by id (the catalogue, the local registry, a pending
// install, ...), read from and written to the update registry XML. Loading
// keeps only what applies to this machine. A value type without a lock: its
// users guard a shared instance.
class UpdateRegistry
{
public:
    struct Item
    {
        ITEM_TYPE type = ITEM_TYPE_Unknown;
        ITEM_INSTALL_CONDITION installCondition = ITEM_INSTALL_CONDITION_Setup;
        bool isHiddenUpdate = false;
        bool hasVersion = false;
        System::Version version;
        QString md5;
        // The local part, then optionally "<" and the remote location.
        QString path;
        QString signatureId;
        QString signature;
    };

    static char const* const XML_ROOT_TAG_NAME;
    static char const* const XML_ENTRY_ACTIONS_TAG_NAME;
    static char const* const XML_ENTRY_ACTION_TAG_NAME;
    static char const* const XML_COMMAND_TAG_NAME;
    static char const* const XML_ITEMS_TAG_NAME;
    static char const* const XML_ITEM_TAG_NAME;
    static char const* const XML_TYPE_TAG_NAME;
    static char const* const XML_ID_TAG_NAME;
    static char const* const XML_VERSION_TAG_NAME;
    static char const* const XML_MD5_TAG_NAME;
    static char const* const XML_PATH_TAG_NAME;
    static char const* const XML_CONSTRAINTS_TAG_NAME;
    static char const* const XML_OS_TYPE_TAG_NAME;
    static char const* const XML_OS_VERSION_MIN_TAG_NAME;
    static char const* const XML_OS_VERSION_MAX_TAG_NAME;
    static char const* const XML_APPLICATION_PACKAGE_VERSION_MIN_TAG_NAME;
    static char const* const XML_APPLICATION_PACKAGE_VERSION_MAX_TAG_NAME;
    static char const* const XML_OS_BITNESS_TAG_NAME;
    static char const* const XML_ITEM_INSTALL_CONDITION_TAG_NAME;
    static char const* const XML_HIDDEN_UPDATE_TAG_NAME;
    static char const* const XML_CERTIFICATES_TAG_NAME;
    static char const* const XML_CERTIFICATE_TAG_NAME;
    static char const* const XML_CERTIFICATE_ATTRIBUTE_ID;
    static char const* const XML_SIGNATURE_TAG_NAME;
    static char const* const XML_SIGNATURE_ATTRIBUTE_ID;
    static char const* const XML_TYPE_PACKAGE;
    static char const* const XML_TYPE_CONTENT;
    static char const* const XML_TYPE_UPDATER;
    static char const* const XML_ITEM_INSTALL_CONDITION_RUNTIME;
    static char const* const XML_ITEM_INSTALL_CONDITION_NO_SERVICE;
    static char const* const XML_ITEM_INSTALL_CONDITION_SETUP;
    static char const* const XML_TRUE;
    static char const* const XML_FALSE;

    // A catalogue offers the product's packages, its content archives and the
    // updater, some per device model: tens of items, a few certificates and
    // entry actions. The limits on the elements of a section leave ample room
    // and bound the maps, the constraint checks and the log lines a server
    // can cause.
    static constexpr int MAX_ITEMS = 4096;
    static constexpr int MAX_CERTIFICATES = 256;
    static constexpr int MAX_ENTRY_ACTIONS = 256;
    // Six constant names and a model's plug time are what an element names.
    static constexpr int MAX_CONSTRAINTS_PER_ELEMENT = 64;

    // Replaces the constraints every registry of the process checks against.
    static void SetConstantConstraints(System::Version const& osVersion,
                                       System::Version const& applicationPackageVersion, int osBitness,
                                       QString const& osType);
    void SetConstraintConfiguration(QList<ConstraintMap> const& configuration);
    // With no configuration every name must pass its constant constraint;
    // with one, a single map must meet every name (its own constraint or the
    // constant one). An empty set always holds.
    bool CheckConstraints(QMap<QString, QString> const& constraints) const;

    // Replaces the content by the document's; false, with an ERROR line, and
    // an empty registry when the document is refused. An empty text loads an
    // empty registry. The configuration stays. A cancel ends the read: false
    // and an empty registry, with an INFO line.
    bool LoadXml(QString const& xml, bool logConstraints,
                 System::Delegate<bool()> const& isCanceled = System::Delegate<bool()>());
    // Items only, in id order, without updater items; paths on request.
    QString ToXml(bool withPath, int indent) const;
    void Clear();

    ITEM_TYPE GetItemType(QString const& id) const;
    ITEM_INSTALL_CONDITION GetItemInstallCondition(QString const& id) const;
    bool IsItemHiddenUpdate(QString const& id) const;
    System::Version GetItemVersion(QString const& id) const;
    QString GetItemMd5(QString const& id) const;
    QString GetItemPath(QString const& id) const;
    QString GetItemSignatureId(QString const& id) const;
    QString GetItemSignature(QString const& id) const;
    bool IsItemSigned(QString const& id) const;
    QString GetEntryAction() const { return entryAction_; }
    int GetItemsCount() const { return items_.size(); }
    QStringList GetAllIds() const { return items_.keys(); }
    QMap<QString, QString> GetAllCertificates() const { return certificates_; }

    // The remote ids to fetch, in id order: newer versions (by md5 where a
    // side has no version) and other types; new updater ids follow only when
    // a package is among them.
    QStringList GetIdsToUpdate(UpdateRegistry const& remote) const;
    // Copies the items of the ids from the other registry, noting which were
    // new here and which changed (type, version numbers or md5).
    void Merge(UpdateRegistry const& from, QStringList const& ids, QStringList* newIds, QStringList* changedIds);
    void RemoveItems(QStringList const& ids);

private:
    bool LoadXmlImpl(QString const& xml, System::Delegate<bool()> const& isCanceled);
    bool ProcessDocument(CatalogueReader const& document, System::Delegate<bool()> const& isCanceled);
    bool LoadSection(CatalogueCopies& copies, int section, char const* sectionName, char const* memberName,
                     int maxMembers, bool (UpdateRegistry::*loadMember)(CatalogueCopies&, KeptMember const&));
    bool LoadEntryActionElement(CatalogueCopies& copies, KeptMember const& element);
    bool LoadItemElement(CatalogueCopies& copies, KeptMember const& element);
    bool LoadCertificateElement(CatalogueCopies& copies, KeptMember const& element);
    static bool LoadConstraints(CatalogueCopies& copies, KeptMember const& element,
                                QMap<QString, QString>& constraints);
    bool StoreItem(QString const& id, Item const& item);
    // False, with its INFO line.
    static bool Canceled();
    void LogConstraints() const;

    static ConstraintMap GetConstantConstraints();

    QString entryAction_;
    QMap<QString, Item> items_;
    QMap<QString, QString> certificates_;
    QList<ConstraintMap> constraintConfiguration_;
    // Where full remote URLs may point, read once per load.
    QStringList updateHosts_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
