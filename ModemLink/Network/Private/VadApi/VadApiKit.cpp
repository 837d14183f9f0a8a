#include "ModemLink/Network/Private/VadApi/VadApiKit.h"

#include "Basis/System/Environment.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/Logger.h"

#include <QMutex>
#include <QMutexLocker>
#include <iterator>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

QMutex settingsLock;
QString directory;
VadApiEntryPoints const* inProcessEntryPoints = nullptr;

struct NamedSlot
{
    char const* name;
    void** slot;
};

} // namespace

void VadApiKit::SetDirectory(QString const& value)
{
    QMutexLocker guard(&settingsLock);
    directory = value;
}

QString VadApiKit::GetDirectory()
{
    QMutexLocker guard(&settingsLock);
    if (!directory.isEmpty())
        return directory;
    return System::IO::Path::Combine(System::Environment::GetBasisDirectory(), "DongleKitPack");
}

void VadApiKit::SetInProcessEntryPoints(VadApiEntryPoints const* entryPoints)
{
    QMutexLocker guard(&settingsLock);
    inProcessEntryPoints = entryPoints;
}

bool VadApiKit::Load(QString const& logPrefix)
{
    {
        QMutexLocker guard(&settingsLock);
        if (inProcessEntryPoints != nullptr)
        {
            entryPoints_ = *inProcessEntryPoints;
            return true;
        }
    }
    // DongleKit links the system's libcurl itself, so no copy of it is looked for here.
    QString const folder = GetDirectory();
    vadApiLibrary_.Load(System::IO::Path::Combine(folder, "DongleKit.so"));
    vadApiDevManagerLibrary_.Load(System::IO::Path::Combine(folder, "DongleScan.so"));
    if (!vadApiLibrary_.IsLoaded())
    {
        LOG_ERROR(logPrefix << ": Could not load VadApi dll");
        return false;
    }
    if (!vadApiDevManagerLibrary_.IsLoaded())
    {
        LOG_ERROR(logPrefix << ": Could not load VadApiDevManager dll");
        return false;
    }
    return Bind(vadApiLibrary_, true, logPrefix) && Bind(vadApiDevManagerLibrary_, false, logPrefix);
}

bool VadApiKit::Bind(System::DynamicLibrary const& library, bool isKit, QString const& logPrefix)
{
#define ZORV_VADAPI_SLOT(name) {#name, reinterpret_cast<void**>(&entryPoints_.name)},
    NamedSlot const kitSlots[] = {ZORV_VADAPI_KIT_ENTRY_POINTS(ZORV_VADAPI_SLOT)};
    NamedSlot const scanSlots[] = {ZORV_VADAPI_SCAN_ENTRY_POINTS(ZORV_VADAPI_SLOT)};
#undef ZORV_VADAPI_SLOT
    NamedSlot const* const begin = isKit ? std::begin(kitSlots) : std::begin(scanSlots);
    NamedSlot const* const end = isKit ? std::end(kitSlots) : std::end(scanSlots);
    for (NamedSlot const* entry = begin; entry != end; ++entry)
    {
        *entry->slot = library.GetSymbol(entry->name);
        if (*entry->slot == nullptr)
        {
            LOG_ERROR(logPrefix << (isKit ? ": Could not load all VadApi functions"
                                          : ": Could not load all VadApiDevManager functions"));
            return false;
        }
    }
    return true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
