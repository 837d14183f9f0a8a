#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SynchronizeInvoke.h"

#include <QString>
#include <QStringList>

namespace Zorv {

// The content directory the service reads: the newest "Content.*" in the
// install location, else "Content", marked as used by this process with a
// new empty file "Service_<pid>" in its usage folder (what another user put
// under that name is moved aside first), as the agents and the
// troubleshooter mark theirs: without the content lock, which another user
// may hold. The service makes that lock, which its clean-up and installs take.
// The start only chooses; the mark and the usage folders are the content
// work's, since another user can hold a call on any folder he may list.
class ServiceContent
{
public:
    static char const* const CONTENT_LOCK_NAME;

    // The paths are guarded by the main service's lock; reloads are posted to its queue.
    ServiceContent(System::CriticalSection& serviceLock, System::SynchronizeInvoke& serviceQueue);

    // The lock folder and the content lock's file, made before anything takes
    // the lock or a listener opens; false (logged) when they could not be.
    static bool MakeContentLock();

    // On the start's path: chooses and stores, listing the install location
    // alone and making nothing.
    void ChooseContent();
    // A content step: chooses again, makes the usage folder where missing,
    // marks and stores; a choice other than the stored one is posted to the
    // service queue for the devices.
    void MarkContentInUse();
    // A content step, at the stop: deletes this process's mark.
    void Invoker_CleanContent();
    // A content step: moves the mark to the newest directory, which goes to
    // the devices as any new choice does.
    void ReloadContent();

    // Called by the update manager after it installed items into a new content
    // directory: raises ContentUpdated, then moves the mark (ReloadContent).
    void NotifyContentUpdated(QString const& newContentPath, QStringList const& itemIds);
    // The agents are told of the new directory before the service switches to it.
    System::Event<void(QString const&, QStringList const&)> ContentUpdated;

    QString GetServiceContentDir() const;
    QString GetServiceContentUsageMark() const;

    // "Content" or the "Content.*" directory whose name sorts last, letter case ignored.
    static QString ChooseContentDirectoryName(QString const& installLocation);
    static QString GetContentUsageDirectory(QString const& contentName);

private:
    // On the service queue: the devices read the stored directory.
    void Invoker_TakeContentDir();
    void PostTakeContentDir();

    System::CriticalSection& serviceLock_;
    System::SynchronizeInvoke& serviceQueue_;
    QString contentDir_;
    QString usageMark_;
};

} // namespace Zorv
