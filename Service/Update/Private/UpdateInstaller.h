#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/Version.h"
#include "Service/Update/Private/UpdateRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

// One local-registry item that an installation added or changed.
struct ChangedItem
{
    QString id;
    ITEM_TYPE type = ITEM_TYPE_Unknown;
    bool isNew = false;
    QString md5;
    System::Version version;
};

// Brings downloaded items onto the machine: content into a new content
// directory, other hidden items into pending installs, pending installs at
// service start or setup, and the results of outside installations into the
// local registry. All work on the content, the pending folders and the local
// registry happens under the content lock, so the service, a "/install" run
// and the programs choosing content never see each other's half-done work.
class UpdateInstaller
{
public:
    UpdateInstaller() = delete;

    // The ids of the content installed into the new content directory. The
    // wait for the content lock asks isCanceled between its tries, and an
    // unpack between its entries.
    static QStringList Invoker_InstallHiddenItems(UpdateRegistry const& remoteRegistry, QStringList const& ids,
                                                  QString const& newContentPath, QList<ChangedItem>& changedItems,
                                                  System::Delegate<bool()> const& isCanceled = {});
    static void FillChangedItemsList(UpdateRegistry const& registry, QStringList const& ids, bool isNew,
                                     QList<ChangedItem>& changedItems);

    // Unpacks the archive beside the content directory's item folder, checks
    // it, then swaps it in. The caller holds the content lock.
    static bool InstallContent(QString const& id, QString const& archive, QString const& contentDirectory,
                               System::Delegate<bool()> const& isCanceled = {});

    static void InstallItems(QString const& pendingRoot, QList<ChangedItem>& changedItems,
                             System::ContentDirectory::Wait wait);
    static void InstallItemsOnSetup(QList<ChangedItem>& changedItems);
    // The service's start only tries the content lock in these two: when it
    // is held, what they would take stays pending for the next start.
    static void InstallItemsOnServiceStart(QList<ChangedItem>& changedItems);
    static void ProcessInstalledPackages(QList<ChangedItem>& changedItems);

    // The ids that an "InstallResult.csv" reports installed, in file order;
    // allInstalled: the text has lines and every one reports its id installed.
    static QStringList ParseInstallResult(QString const& text, bool* allInstalled = nullptr);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
