/*
 * Creates the web views of scriptable units, either ahead of use or on demand.
 * InitializeNonLazyWidgets walks the whole tree and queues an asynchronous call for each unit that
 * is not lazy and has a URL. The call finds its unit again by path and runs CreateWidget, which
 * other code may also call directly. CreateWidget reads the unit's properties, attaches the widget
 * data and lets InitWebView build the view with its adapter. The data may be attached once only,
 * so callers first test whether the widget exists.
 */
#pragma once

// The web side of scriptable units for the two view kinds.
#include "AgentSkin/GuiUnits/WebViewAdapterImpl.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Assert.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/Private/GuiScriptableUnitWidgetableData.h"

#include <QCoreApplication>

namespace Zorv {
namespace GuiUnits {

template <typename View, typename GraphicsView>
void GuiScriptableUnit::InitializeNonLazyWidgets()
{
    InitializeNode<View, GraphicsView>(&GuiUnitsTree::Root());
}

template <typename View, typename GraphicsView>
void GuiScriptableUnit::InitializeNode(GuiUnitsTreeNode* node)
{
    if (ALARM_IF(node == NULL))
        return;
    auto* unit = dynamic_cast<GuiScriptableUnit*>(node->GetUnit());
    // Stays true for a node without a scriptable unit or with a finished widget, so the test below
    // passes it over.
    bool isLazy = true;
    QString url;
    if (unit != nullptr && unit->GetWidget() == nullptr)
    {
        isLazy = unit->GetProperty<bool>("isLazy", true);
        url = unit->GetProperty<QString>("url", QString());
    }
    if (!isLazy && !url.isEmpty())
    {
        if (auto* invoker = Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>())
        {
            // The call runs later, so it carries the path and not the unit's pointer, which might
            // no longer be valid by then.
            System::Delegate<void(QString)> const initWidget(&GuiScriptableUnit::InitWidget<View, GraphicsView>);
            invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void, QString>(
                System::SynchronizeInvoke::Asynchronous, initWidget, node->GetNodePath()));
        }
    }
    // The walk goes on below nodes that have no unit or need no view.
    auto const children = node->GetChildNodes();
    for (auto const& child : children)
        InitializeNode<View, GraphicsView>(child.data());
}

template <typename View, typename GraphicsView>
void GuiScriptableUnit::InitWidget(QString path)
{
    auto* unit = GuiUnitsTree::Root()[path].GetUnit<GuiScriptableUnit>();
    // The widget may have been made between queuing and now, for instance because its tab was
    // activated.
    if (unit != nullptr && unit->GetWidget() == nullptr)
        unit->CreateWidget<View, GraphicsView>();
    // Gives waiting events a turn after each view, so a row of queued creations does not hold them
    // all up.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <typename View, typename GraphicsView>
QWidget* GuiScriptableUnit::CreateWidget()
{
    // Named for the report.
    Private::GuiScriptableUnitWidgetableData const* const obj_ = GetWidgetData();
    // A second call raises the alarm and returns the widget that is already there.
    if (ALARM_IF(obj_ != NULL))
        return GetWidget();
    auto* data = new Private::GuiScriptableUnitWidgetableData();
    SetWidgetData(data);
    QString const url = GetProperty<QString>("url", QString());
    bool const isLazy = GetProperty<bool>("isLazy", true);
    bool const isDraggable = GetProperty<bool>("isDraggable", true);
    data->SetFlashRequired(GetProperty<bool>("isFlashRequired", false));
    data->SetMinFlashVersion(GetProperty<QString>("minFlashVersion", QString()));
    QString const backgroundColor = GetProperty<QString>("backgroundColor", QString());
    // The false selects the plain view, so views made here do not use the graphics branch.
    data->InitWebView<View, GraphicsView>(url, isDraggable, false, backgroundColor);
    // A unit without the "isLazy" property counts as lazy and passes false here.
    data->InitAdapter(!isLazy);
    data->SetFlashHtmlPages(flashRequiredHtml_, flashDownloadProgressHtml_, flashDownloadCompleteHtml_,
                            flashDownloadErrorHtml_);
    return data->GetWidget();
}

namespace Private {

template <typename View, typename GraphicsView>
void GuiScriptableUnitWidgetableData::InitWebView(QString const& url, bool isDraggable, bool useGraphicsView,
                                                  QString const& backgroundColor)
{
    WebViewAdapter* adapter = nullptr;
    if (useGraphicsView)
    {
        auto* view = new GraphicsView();
        view->setResizesToContents(true);
        auto* scene = new QGraphicsScene();
        scene->addItem(view);
        adapter = new WebViewAdapterImpl<GraphicsView>(url, isDraggable, new QGraphicsView(scene), view,
                                                       backgroundColor);
    }
    else
    {
        // The plain view is passed twice, as the widget to show and as the page's view; in the
        // graphics branch these are two objects, a QGraphicsView and the item in its scene.
        auto* view = new typename WebViewAdapterImpl<View>::CustomWebView();
        adapter = new WebViewAdapterImpl<View>(url, isDraggable, view, view, backgroundColor);
    }
    SetAdapter(adapter);
}

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
