#pragma once

#include "Basis/System/Event.h"
#include "Widgetry/GuiUnits/Private/GuiScriptableUnitWidgetableData.h"

#include <QUrl>
#include <QVariant>

class QEvent;
class QWebPage;

namespace Zorv {
namespace GuiUnits {
namespace Private {

// What the widget data needs of a web view: the skin implements it for its
// view kinds.
class GuiScriptableUnitWidgetableData::WebViewAdapter
{
public:
    virtual ~WebViewAdapter() = default;

    // Raised by the view's reload key.
    System::Event<void()> ReloadRequested;
    // Raised when the widget is shown (true) or hidden (false).
    System::Event<void(bool)> VisibilityChanged;

    virtual QString const& getId() const = 0;
    virtual QWidget* getWidget() const = 0;
    // The object that emits "linkClicked(QUrl)".
    virtual QObject* getWebView() const = 0;
    virtual QWebPage* getPage() const = 0;
    virtual QWebFrame* getMainFrame() const = 0;
    virtual QString const& getUrl() const = 0;
    // The frame's requested address; empty when the object is no frame.
    virtual QUrl getRequestedFrameUrl(QObject* frame) const = 0;
    virtual void processEvent(QEvent* event) = 0;
    virtual void mainFrame_javaScriptWindowObjectCleared() = 0;
    virtual void scriptingHost_messageEvent(QString const& message) = 0;
    virtual void reload() = 0;
    virtual void load(QUrl const& url) = 0;
    virtual void setHtml(QString const& html, QUrl const& baseUrl) = 0;
    virtual QVariant evaluateJavaScript(QString const& script) = 0;
    virtual void setVisibilityState(bool visible) = 0;

    // The text as the inside of a single-quoted script string.
    static QString EncodeJsString(QString const& text);
    // Posts the message to the page's window for every origin.
    static QString GetPostMessageStmt(QString const& message);
    // Sets the document's visibility and dispatches "visibilitychange",
    // unless the document is in that state already.
    static QString GetSetVisibilityStateStmt(bool visible);
};

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
