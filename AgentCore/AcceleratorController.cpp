#include "AgentCore/AcceleratorController.h"

#include "AgentCore/AgentApplication.h"
#include "Basis/System/DesktopLaunch.h"
#include "Basis/System/RuntimePaths.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"


namespace Zorv {
namespace GUI {

using GuiUnits::GuiUnitsTree;

QString AcceleratorController::troubleshooterProgram_;

namespace {

// The running agent while its user interface is not locked; null otherwise.
AgentApplication* UnlockedApplication()
{
    AgentApplication* application = AgentApplication::getInstance();
    return application != nullptr && !application->isLocked() ? application : nullptr;
}

void AddAccelerator(QString const& id, AcceleratorTable::KEY_VIRTUAL_CODE key, Qt::KeyboardModifiers modifiers,
                    System::DynamicDelegate const& action)
{
    GuiUnitsTree::Root()["App.Accelerators"].AddChildUnit(
        new GuiUnits::GuiAcceleratorUnit(id, key, modifiers, action));
}

} // namespace

AcceleratorController::AcceleratorController(QObject* parent) : QObject(parent)
{
    // Units call with a lenient argument count: the operations ignore the two strings.
    auto const own = [this](void (AcceleratorController::*operation)()) {
        return System::Delegate<void()>(this, operation);
    };
    System::Delegate<void(QString const&, QString const&)> const hide(&HideForm);
    AddAccelerator("Hide", AcceleratorTable::KEY_W, Qt::ControlModifier, hide);
    AddAccelerator("HideAllForms", AcceleratorTable::KEY_M, Qt::ControlModifier | Qt::AltModifier,
                   own(&AcceleratorController::HideAllForms));
    AddAccelerator("Minimize", AcceleratorTable::KEY_M, Qt::ControlModifier, hide);
    AddAccelerator("RestartService", AcceleratorTable::KEY_G, Qt::MetaModifier,
                   own(&AcceleratorController::RestartService));
    AddAccelerator("StopService", AcceleratorTable::KEY_H, Qt::MetaModifier, own(&AcceleratorController::StopService));
    AddAccelerator("ShowTroubleshooting", AcceleratorTable::KEY_8, Qt::MetaModifier,
                   own(&AcceleratorController::ShowTroubleshooting));
    GuiUnitsTree::Root()["App.Actions"].AddChildUnit(
        new GuiUnits::GuiActionUnit("ShowTroubleshooting", own(&AcceleratorController::ShowTroubleshooting)));
}

void AcceleratorController::HideAllForms()
{
    if (AgentApplication* application = UnlockedApplication())
        application->hideAllForms();
}

void AcceleratorController::RestartService()
{
    if (UnlockedApplication() != nullptr)
        GuiUnits::Executable::ExecuteVariant("App.Actions.RestartService", QList<QVariant>());
}

void AcceleratorController::StopService()
{
    if (UnlockedApplication() != nullptr)
        GuiUnits::Executable::ExecuteVariant("App.Actions.StopService", QList<QVariant>());
}

void AcceleratorController::ShowTroubleshooting()
{
    QString const program = !troubleshooterProgram_.isEmpty()
                                ? troubleshooterProgram_
                                : System::RuntimePaths::GetInstallDirectory() + "/FixAssist";
    System::DesktopLaunch::Start(program, QStringList());
}

void AcceleratorController::SetTroubleshooterProgram(QString const& program)
{
    troubleshooterProgram_ = program;
}

void HideForm(QString const& formPath, QString const& argument)
{
    GuiUnits::Executable::Execute(formPath + ".Actions.Hide", argument);
}

} // namespace GUI
} // namespace Zorv
