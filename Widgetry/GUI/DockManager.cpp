#include "Widgetry/GUI/DockManager.h"

#include "Widgetry/GUI/Form.h"

namespace Zorv {
namespace GUI {

DockManager* DockManager::GetInstance()
{
    static DockManager instance;
    return &instance;
}

void DockManager::RegisterWindow(Form* form)
{
    windows_.removeAll(QPointer<Form>());
    if (form != nullptr && !windows_.contains(form))
        windows_.append(form);
}

QList<Form*> DockManager::GetWindows() const
{
    QList<Form*> windows;
    for (QPointer<Form> const& form : windows_)
        if (!form.isNull())
            windows.append(form.data());
    return windows;
}

} // namespace GUI
} // namespace Zorv
