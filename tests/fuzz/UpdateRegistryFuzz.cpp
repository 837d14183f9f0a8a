// An update registry document as the update server or a registry file holds
// it, loaded the way the update check loads the catalogue, then written,
// read back, compared and merged. Whatever loads must keep the item rules:
// plain ids and paths that stay below their folder and on an update host.
// Input: [flags byte: bit 0 logs the constraints, bit 1 sets a configuration,
// bit 2 builds the document] [the document as UTF-8]. Built, the document is
// [repeats: 2 bytes, big-endian][prefix length][middle length][prefix][middle]
// [suffix]: the prefix, the middle as often as the repeats say and the
// suffix, cut at 256 KiB, so that a short input crosses the readers' parts.
#include "Basis/System/DateTime.h"
#include "Service/ServiceSettings.h"
#include "Service/Update/Private/ItemPathRules.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Zorv;
using Update::ConstraintMap;
using Update::Private::ItemPathRules;
using Update::Private::ITEM_TYPE_Updater;
using Update::Private::UpdateRegistry;

namespace {

void Require(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "UpdateRegistryFuzz: %s\n", what);
        std::abort();
    }
}

bool SetUp()
{
    ServiceSettings::InitializeSettings();
    UpdateRegistry::SetConstantConstraints(System::Version(12, 0, 0, -1), System::Version("15.08.05.3030"), 64,
                                           "LINUX");
    return true;
}

QList<ConstraintMap> Configuration()
{
    ConstraintMap model;
    model.insert("SecondsSinceLastPlugged_1",
                 ConstraintMap::mapped_type(new Update::SecondsTillNowConstraint(System::DateTime::Now(),
                                                                                 Update::ORDER_KIND_Less)));
    model.insert("A", ConstraintMap::mapped_type(new Update::StringConstraint("a", Qt::CaseInsensitive)));
    return {ConstraintMap(), model};
}

QByteArray Document(uint8_t const* data, size_t size)
{
    QByteArray const rest(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    if ((data[0] & 4) == 0 || rest.size() < 4)
        return rest;
    int const cap = 256 * 1024;
    int const repeats = (static_cast<uint8_t>(rest[0]) << 8) | static_cast<uint8_t>(rest[1]);
    int const prefixLength = static_cast<uint8_t>(rest[2]);
    int const middleLength = static_cast<uint8_t>(rest[3]);
    QByteArray const parts = rest.mid(4);
    QByteArray const middle = parts.mid(prefixLength, middleLength);
    QByteArray document = parts.left(prefixLength);
    for (int i = 0; i < repeats && !middle.isEmpty() && document.size() < cap; ++i)
        document += middle;
    return (document + parts.mid(prefixLength + middleLength)).left(cap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const ready = SetUp();
    (void)ready;
    if (size == 0)
        return 0;
    QString const xml = QString::fromUtf8(Document(data, size));
    UpdateRegistry registry;
    if (data[0] & 2)
        registry.SetConstraintConfiguration(Configuration());
    if (!registry.LoadXml(xml, (data[0] & 1) != 0))
    {
        Require(registry.GetItemsCount() == 0 && registry.GetAllCertificates().isEmpty(), "a failed load kept items");
        return 0;
    }
    Require(registry.GetItemsCount() <= UpdateRegistry::MAX_ITEMS, "more items than the limit");
    QStringList const hosts = ItemPathRules::GetUpdateHosts();
    QStringList writable;
    for (QString const& id : registry.GetAllIds())
    {
        Require(ItemPathRules::FindFault(id, registry.GetItemPath(id), hosts).isEmpty(), "an item breaks the rules");
        if (registry.GetItemType(id) != ITEM_TYPE_Updater)
            writable.append(id);
    }

    UpdateRegistry readBack;
    Require(readBack.LoadXml(registry.ToXml(true, 4), false), "the written registry does not load");
    Require(readBack.GetAllIds() == writable, "the written registry reads back other ids");

    UpdateRegistry local;
    Require(local.GetIdsToUpdate(registry).size() <= registry.GetItemsCount(), "more ids to update than items");
    QStringList newIds;
    QStringList changedIds;
    local.Merge(registry, registry.GetAllIds(), &newIds, &changedIds);
    Require(newIds == registry.GetAllIds() && changedIds.isEmpty(), "a merge into an empty registry");
    Require(readBack.GetIdsToUpdate(readBack).isEmpty(), "a registry is newer than itself");
    return 0;
}
