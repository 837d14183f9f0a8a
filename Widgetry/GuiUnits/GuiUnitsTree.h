#pragma once

#include <QString>
#include <mutex>
#include <QScopedPointer>

class QScriptEngine;

namespace Zorv {
namespace GuiUnits {

class GuiUnitsTreeNode;

// The one units tree of the process, between CreateInstance and DeleteInstance.
// Used on the GUI thread; a worker may run units by path. One lock guards the
// node structure.
class GuiUnitsTree
{
public:
    static void CreateInstance();
    static GuiUnitsTree* GetInstance();
    // Deletes every node and unit; IsDisposing() holds meanwhile.
    static void DeleteInstance();
    static bool IsDisposing();

    // Without a tree this reports and gives a scratch node.
    static GuiUnitsTreeNode& Root();

    // Depth first: a node's own unit, then its children by name.
    void updateLocalization();
    // The root's script wrapper becomes the engine's global property of that name.
    void RegisterForScripting(QString const& name, QScriptEngine* engine);

    // A standard mutex, which the thread checker sees (Qt's own is not instrumented).
    static std::recursive_mutex& GetLock();

private:
    GuiUnitsTree();
    ~GuiUnitsTree();

    QScopedPointer<GuiUnitsTreeNode> root_;
};

} // namespace GuiUnits
} // namespace Zorv
