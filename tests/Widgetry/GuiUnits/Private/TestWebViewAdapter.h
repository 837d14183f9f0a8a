#pragma once

#include "Widgetry/GuiUnits/Private/GuiScriptableUnitHostProxy.h"
#include "Widgetry/GuiUnits/Private/WebViewAdapter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWebFrame>
#include <QWebView>

namespace Zorv {
namespace Testing {

// A real web view behind the adapter interface, as the skin builds it, that
// counts its loads and the statements it runs.
class TestWebViewAdapter : public GuiUnits::Private::GuiScriptableUnitWidgetableData::WebViewAdapter
{
public:
    explicit TestWebViewAdapter(QString const& url) : view_(new QWebView), url_(url), id_(QUrl(url).fileName())
    {
        view_->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    }

    ~TestWebViewAdapter() override
    {
        // A view still showing may report its hiding while the data goes.
        ReloadRequested();
        VisibilityChanged(false);
        if (!view_.isNull() && view_->parent() == nullptr)
            delete view_.data();
    }

    QString const& getId() const override { return id_; }
    QWidget* getWidget() const override { return view_; }
    QObject* getWebView() const override { return view_; }
    QWebPage* getPage() const override { return view_->page(); }
    QWebFrame* getMainFrame() const override { return view_->page()->mainFrame(); }
    QString const& getUrl() const override { return url_; }

    QUrl getRequestedFrameUrl(QObject* frame) const override
    {
        auto* webFrame = qobject_cast<QWebFrame*>(frame);
        return webFrame != nullptr ? webFrame->requestedUrl() : QUrl();
    }

    void processEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            VisibilityChanged(event->type() == QEvent::Show);
        auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key != nullptr && key->key() == Qt::Key_R && key->modifiers() == Qt::ControlModifier)
            ReloadRequested();
    }

    void mainFrame_javaScriptWindowObjectCleared() override
    {
        getMainFrame()->addToJavaScriptWindowObject("Host", new GuiUnits::Private::GuiScriptableUnitHostProxy,
                                                    QWebFrame::ScriptOwnership);
    }

    void scriptingHost_messageEvent(QString const& message) override
    {
        evaluateJavaScript(GetPostMessageStmt(message));
    }

    void reload() override
    {
        ++reloads_;
        load(QUrl(url_));
    }

    void load(QUrl const& url) override { view_->load(url); }
    void setHtml(QString const& html, QUrl const& baseUrl) override { view_->setHtml(html, baseUrl); }
    QVariant evaluateJavaScript(QString const& script) override { return getMainFrame()->evaluateJavaScript(script); }

    void setVisibilityState(bool visible) override
    {
        visibilityStates_ << visible;
        evaluateJavaScript(GetSetVisibilityStateStmt(visible));
    }

    QWebView* view() const { return view_; }

    int reloads_ = 0;
    QList<bool> visibilityStates_;

private:
    QPointer<QWebView> view_;
    QString url_;
    QString id_;
};

} // namespace Testing
} // namespace Zorv
