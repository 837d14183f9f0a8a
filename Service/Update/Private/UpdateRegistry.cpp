#include "Service/Update/Private/UpdateRegistry.h"

#include "Basis/System/EventHandle.h"

namespace Zorv {
namespace Update {
namespace Private {

char const* const UpdateRegistry::XML_ROOT_TAG_NAME = "UpdateRegistry";
char const* const UpdateRegistry::XML_ENTRY_ACTIONS_TAG_NAME = "EntryActions";
char const* const UpdateRegistry::XML_ENTRY_ACTION_TAG_NAME = "EntryAction";
char const* const UpdateRegistry::XML_COMMAND_TAG_NAME = "Command";
char const* const UpdateRegistry::XML_ITEMS_TAG_NAME = "Items";
char const* const UpdateRegistry::XML_ITEM_TAG_NAME = "Item";
char const* const UpdateRegistry::XML_TYPE_TAG_NAME = "Type";
char const* const UpdateRegistry::XML_ID_TAG_NAME = "Id";
char const* const UpdateRegistry::XML_VERSION_TAG_NAME = "Version";
char const* const UpdateRegistry::XML_MD5_TAG_NAME = "Md5";
char const* const UpdateRegistry::XML_PATH_TAG_NAME = "Path";
char const* const UpdateRegistry::XML_CONSTRAINTS_TAG_NAME = "Constraints";
char const* const UpdateRegistry::XML_OS_TYPE_TAG_NAME = "OsType";
char const* const UpdateRegistry::XML_OS_VERSION_MIN_TAG_NAME = "OsVersionMin";
char const* const UpdateRegistry::XML_OS_VERSION_MAX_TAG_NAME = "OsVersionMax";
char const* const UpdateRegistry::XML_APPLICATION_PACKAGE_VERSION_MIN_TAG_NAME = "ApplicationPackageVersionMin";
char const* const UpdateRegistry::XML_APPLICATION_PACKAGE_VERSION_MAX_TAG_NAME = "ApplicationPackageVersionMax";
char const* const UpdateRegistry::XML_OS_BITNESS_TAG_NAME = "OsBitness";
char const* const UpdateRegistry::XML_ITEM_INSTALL_CONDITION_TAG_NAME = "InstallCondition";
char const* const UpdateRegistry::XML_HIDDEN_UPDATE_TAG_NAME = "HiddenUpdate";
char const* const UpdateRegistry::XML_CERTIFICATES_TAG_NAME = "Certs";
char const* const UpdateRegistry::XML_CERTIFICATE_TAG_NAME = "Cert";
char const* const UpdateRegistry::XML_CERTIFICATE_ATTRIBUTE_ID = "id";
char const* const UpdateRegistry::XML_SIGNATURE_TAG_NAME = "Signature";
char const* const UpdateRegistry::XML_SIGNATURE_ATTRIBUTE_ID = "id";
char const* const UpdateRegistry::XML_TYPE_PACKAGE = "Package";
char const* const UpdateRegistry::XML_TYPE_CONTENT = "Content";
char const* const UpdateRegistry::XML_TYPE_UPDATER = "Updater";
char const* const UpdateRegistry::XML_ITEM_INSTALL_CONDITION_RUNTIME = "Runtime";
char const* const UpdateRegistry::XML_ITEM_INSTALL_CONDITION_NO_SERVICE = "NoService";
char const* const UpdateRegistry::XML_ITEM_INSTALL_CONDITION_SETUP = "Setup";
char const* const UpdateRegistry::XML_TRUE = "true";
char const* const UpdateRegistry::XML_FALSE = "false";

namespace {

System::CriticalSection& ConstantConstraintsLock()
{
    static System::CriticalSection lock;
    return lock;
}

ConstraintMap& ConstantConstraints()
{
    static ConstraintMap constraints;
    return constraints;
}

// A constraint under the name that passes for the text.
bool IsMet(ConstraintMap const& constraints, QString const& name, QString const& text)
{
    auto const constraint = constraints.constFind(name);
    return constraint != constraints.constEnd() && constraint.value()->Check(text);
}

} // namespace

void UpdateRegistry::SetConstantConstraints(System::Version const& osVersion,
                                            System::Version const& applicationPackageVersion, int osBitness,
                                            QString const& osType)
{
    using VersionConstraint = OrderConstraint<System::Version>;
    ConstraintMap constraints;
    constraints.insert(XML_OS_VERSION_MIN_TAG_NAME,
                       ConstraintMap::mapped_type(new VersionConstraint(osVersion, ORDER_KIND_GreaterOrEqual)));
    constraints.insert(XML_OS_VERSION_MAX_TAG_NAME,
                       ConstraintMap::mapped_type(new VersionConstraint(osVersion, ORDER_KIND_Less)));
    constraints.insert(XML_APPLICATION_PACKAGE_VERSION_MIN_TAG_NAME,
                       ConstraintMap::mapped_type(
                           new VersionConstraint(applicationPackageVersion, ORDER_KIND_GreaterOrEqual)));
    constraints.insert(XML_APPLICATION_PACKAGE_VERSION_MAX_TAG_NAME,
                       ConstraintMap::mapped_type(new VersionConstraint(applicationPackageVersion, ORDER_KIND_Less)));
    constraints.insert(XML_OS_BITNESS_TAG_NAME,
                       ConstraintMap::mapped_type(new OrderConstraint<int>(osBitness, ORDER_KIND_Equal)));
    constraints.insert(XML_OS_TYPE_TAG_NAME,
                       ConstraintMap::mapped_type(new StringConstraint(osType, Qt::CaseSensitive)));
    System::CriticalSectionLock guard(ConstantConstraintsLock());
    ConstantConstraints() = constraints;
}

ConstraintMap UpdateRegistry::GetConstantConstraints()
{
    System::CriticalSectionLock guard(ConstantConstraintsLock());
    return ConstantConstraints();
}

void UpdateRegistry::SetConstraintConfiguration(QList<ConstraintMap> const& configuration)
{
    constraintConfiguration_ = configuration;
}

bool UpdateRegistry::CheckConstraints(QMap<QString, QString> const& constraints) const
{
    ConstraintMap const constants = GetConstantConstraints();
    for (ConstraintMap const& configuration : constraintConfiguration_)
    {
        bool allMet = true;
        for (auto constraint = constraints.cbegin(); allMet && constraint != constraints.cend(); ++constraint)
        {
            allMet = IsMet(constants, constraint.key(), constraint.value()) ||
                     IsMet(configuration, constraint.key(), constraint.value());
        }
        if (allMet)
            return true;
    }
    for (auto constraint = constraints.cbegin(); constraint != constraints.cend(); ++constraint)
    {
        if (!IsMet(constants, constraint.key(), constraint.value()))
            return false;
    }
    return true;
}

void UpdateRegistry::Clear()
{
    entryAction_ = QString();
    items_.clear();
    certificates_.clear();
}

ITEM_TYPE UpdateRegistry::GetItemType(QString const& id) const
{
    return items_.value(id).type;
}

ITEM_INSTALL_CONDITION UpdateRegistry::GetItemInstallCondition(QString const& id) const
{
    auto const item = items_.constFind(id);
    return item == items_.constEnd() ? ITEM_INSTALL_CONDITION_Unknown : item->installCondition;
}

bool UpdateRegistry::IsItemHiddenUpdate(QString const& id) const
{
    return items_.value(id).isHiddenUpdate;
}

System::Version UpdateRegistry::GetItemVersion(QString const& id) const
{
    return items_.value(id).version;
}

QString UpdateRegistry::GetItemMd5(QString const& id) const
{
    return items_.value(id).md5;
}

QString UpdateRegistry::GetItemPath(QString const& id) const
{
    return items_.value(id).path;
}

QString UpdateRegistry::GetItemSignatureId(QString const& id) const
{
    return items_.value(id).signatureId;
}

QString UpdateRegistry::GetItemSignature(QString const& id) const
{
    return items_.value(id).signature;
}

bool UpdateRegistry::IsItemSigned(QString const& id) const
{
    return !items_.value(id).signatureId.isEmpty();
}

} // namespace Private
} // namespace Update
} // namespace Zorv
