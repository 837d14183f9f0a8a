#pragma once

#include "Basis/System/Event.h"
#include "Widgetry/Localization/Language.h"

#include <QSettings>
#include <QString>

namespace Zorv {
namespace Support {

// One repair action of the signed actions file: a group of "actions.ini".
class TroubleshootAction
{
public:
    // Raised with the id once the action has done its part.
    System::Event<void(int)> Completed;

    // The folder commands run in, the manager's "FixAssistData" folder, kept
    // by reference: it is set before the actions are read and outlives them.
    TroubleshootAction(QString const& workingDirectory, Localization::LANGUAGE language);
    virtual ~TroubleshootAction();
    TroubleshootAction(TroubleshootAction const&) = delete;
    TroubleshootAction& operator=(TroubleshootAction const&) = delete;

    // Reads the group that settings has entered; false when it is no valid action.
    virtual bool Initialize(QSettings const& settings);
    virtual bool Run() = 0;

    QString const& GetName() const { return displayName_; }
    int GetId() const { return id_; }
    QString const& GetGroupName() const { return groupName_; }

protected:
    void RaiseCompleted();

    QString const& workingDirectory_;
    Localization::LANGUAGE language_;

private:
    QString displayName_;
    int id_;
    QString groupName_;
};

// An integer flag of a group: true when its value reads as a nonzero integer.
bool ReadFlag(QSettings const& settings, QString const& key);

} // namespace Support
} // namespace Zorv
