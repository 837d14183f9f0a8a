#pragma once

#include "Basis/System/DynamicLibrary.h"
#include "ModemLink/Network/Private/VadApi/VadApiEntryPoints.h"

#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// DongleKit and DongleScan loaded from the kit folder, with their entry points
// bound; or, for tests, a table of functions in the process itself.
class VadApiKit
{
public:
    VadApiKit() = default;
    VadApiKit(VadApiKit const&) = delete;
    VadApiKit& operator=(VadApiKit const&) = delete;

    // The folder of the two libraries; empty means DongleKitPack beside libBasis.
    static void SetDirectory(QString const& directory);
    static QString GetDirectory();
    // A table used in place of the libraries (null: load them again).
    static void SetInProcessEntryPoints(VadApiEntryPoints const* entryPoints);

    // Loads and binds; false after the failure's ERROR line. Lines start with the prefix.
    bool Load(QString const& logPrefix);
    VadApiEntryPoints const& Get() const { return entryPoints_; }

private:
    bool Bind(System::DynamicLibrary const& library, bool isKit, QString const& logPrefix);

    System::DynamicLibrary vadApiLibrary_;
    System::DynamicLibrary vadApiDevManagerLibrary_;
    VadApiEntryPoints entryPoints_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv
