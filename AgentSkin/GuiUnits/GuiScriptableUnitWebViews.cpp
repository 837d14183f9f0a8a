/*
 * Instantiates the web templates of scriptable units for QWebView and QGraphicsWebView in one
 * place, so that code which sees just their declarations can link to them.
 */
#include "AgentSkin/GuiUnits/GuiScriptableUnitWebViews.h"

namespace Zorv {
namespace GuiUnits {

template void GuiScriptableUnit::InitializeNonLazyWidgets<QWebView, QGraphicsWebView>();
template void GuiScriptableUnit::InitializeNode<QWebView, QGraphicsWebView>(GuiUnitsTreeNode*);
template void GuiScriptableUnit::InitWidget<QWebView, QGraphicsWebView>(QString);
template QWidget* GuiScriptableUnit::CreateWidget<QWebView, QGraphicsWebView>();
template void Private::GuiScriptableUnitWidgetableData::InitWebView<QWebView, QGraphicsWebView>(
    QString const&, bool, bool, QString const&);

} // namespace GuiUnits
} // namespace Zorv
