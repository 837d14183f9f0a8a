#pragma once

#include <QList>
#include <QPointer>

namespace Zorv {
namespace GUI {

class Form;

// The process-wide list of the forms that take part in docking; docking
// itself does nothing on this desktop.
class DockManager
{
public:
    static DockManager* GetInstance();

    // Adds the form once; a deleted form leaves the list.
    void RegisterWindow(Form* form);
    QList<Form*> GetWindows() const;

private:
    DockManager() = default;

    QList<QPointer<Form>> windows_;
};

} // namespace GUI
} // namespace Zorv
