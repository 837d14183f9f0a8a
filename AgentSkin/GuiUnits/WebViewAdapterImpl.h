#pragma once

#include "AgentSkin/GuiUnits/WebPageSupport.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/Private/GuiScriptableUnitHostProxy.h"
#include "Widgetry/GuiUnits/Private/WebViewAdapter.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWebView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace Zorv {
namespace GuiUnits {
namespace Private {

// The adapter of one web view kind: sets up the view and its page and passes
// the widget data's calls on to them.
template <typename View>
class WebViewAdapterImpl : public GuiScriptableUnitWidgetableData::WebViewAdapter
{
public:
    // Sends external links and player addresses to the framework and writes
    // the console to the log.
    class CustomWebPage : public QWebPage
    {
    public:
        CustomWebPage(QObject* parent, QString const& id)
            : QWebPage(parent), id_(id), errorPattern_(WebPageSupport::ConsoleErrorPattern())
        {
        }

    protected:
        bool acceptNavigationRequest(QWebFrame* frame, QNetworkRequest const& request, NavigationType type) override
        {
            if (GuiScriptableUnitWidgetableData::IsFlashUrl(request.url()))
            {
                emit linkClicked(request.url());
                return false;
            }
            return QWebPage::acceptNavigationRequest(frame, request, type);
        }

        void javaScriptConsoleMessage(QString const& message, int lineNumber, QString const& sourceID) override
        {
            WebPageSupport::ReportConsoleMessage(id_, errorPattern_, message, lineNumber, sourceID);
        }

    private:
        QString id_;
        QRegExp errorPattern_;
    };

    // Paints through a transparent buffer in a translucent window, so the
    // page's transparent parts show the window behind it.
    class CustomWebView : public QWebView
    {
    public:
        CustomWebView() : QWebView(nullptr) {}

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            if (!window()->testAttribute(Qt::WA_TranslucentBackground))
            {
                QWebView::paintEvent(event);
                return;
            }
            QPixmap buffer(size());
            buffer.fill(Qt::transparent);
            {
                QPainter bufferPainter(&buffer);
                bufferPainter.setRenderHints(renderHints());
                page()->mainFrame()->render(&bufferPainter, event->region());
            }
            QPainter painter(this);
            painter.drawPixmap(event->rect().topLeft(), buffer, event->rect());
        }
    };

    WebViewAdapterImpl(QString const& url, bool isDraggable, QWidget* widget, View* view,
                       QString const& backgroundColor)
        : view_(view),
          widget_(widget),
          id_(WebPageSupport::PageId(url)),
          url_(url),
          isDraggable_(isDraggable),
          isDragAllowed_(true)
    {
        auto* page = new CustomWebPage(view_, id_);
        view_->setPage(page);
        QWebSettings* settings = view_->settings();
        settings->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Arial"));
        // The operator's local pages fetch from its servers; plug-ins stay off.
        settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
        settings->setAttribute(QWebSettings::PluginsEnabled, false);
        bool isColorValid = false;
        settings->setUserStyleSheetUrl(WebPageSupport::UserStyleSheetUrl(backgroundColor, &isColorValid));
        if (!isColorValid)
            MakeTransparent();
        page->setLinkDelegationPolicy(QWebPage::DelegateExternalLinks);
        page->history()->setMaximumItemCount(1);
        if (auto* manager = Plugin::InterfaceProvider::GetInterface<QNetworkAccessManager>())
            page->setNetworkAccessManager(manager);
        page->setForwardUnsupportedContent(true);
        widget_->setContextMenuPolicy(Qt::NoContextMenu);
        setVisibilityState(false);
    }

    // The view goes with its parent once it has one.
    ~WebViewAdapterImpl() override
    {
        if (!view_.isNull() && view_->parent() == nullptr)
            delete view_.data();
        DeleteOwnWidget();
    }

    QString const& getId() const override { return id_; }
    QWidget* getWidget() const override { return widget_; }
    QObject* getWebView() const override { return view_; }
    // Null once the view's parent has destroyed it.
    QWebPage* getPage() const override { return view_.isNull() ? nullptr : view_->page(); }
    QWebFrame* getMainFrame() const override { return view_.isNull() ? nullptr : view_->page()->mainFrame(); }
    QString const& getUrl() const override { return url_; }

    QUrl getRequestedFrameUrl(QObject* frame) const override
    {
        auto* webFrame = qobject_cast<QWebFrame*>(frame);
        return webFrame == nullptr ? QUrl() : webFrame->requestedUrl();
    }

    void processEvent(QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
            if (isDraggable_)
            {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton && !isDraggingEnabled(mouse->pos()))
                    isDragAllowed_ = false;
                if (isDragAllowed_)
                    event->ignore();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (isDraggable_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                isDragAllowed_ = true;
            break;
        case QEvent::MouseMove:
            if (isDraggable_ && isDragAllowed_)
                event->ignore();
            break;
        case QEvent::Show:
            VisibilityChanged(true);
            break;
        case QEvent::Hide:
            VisibilityChanged(false);
            break;
        case QEvent::ShortcutOverride:
            ProcessKey(*static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
    }

    void mainFrame_javaScriptWindowObjectCleared() override
    {
        if (view_.isNull())
            return;
        QUrl const pageUrl = getMainFrame()->url();
        if (!WebPageSupport::IsHostAllowed(pageUrl, url_))
        {
            LOG_WARN("WebKit (" << id_ << "): No \"Host\" for the page at " << pageUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString());
            return;
        }
        getMainFrame()->addToJavaScriptWindowObject(QStringLiteral("Host"), new GuiScriptableUnitHostProxy(),
                                                    QWebFrame::ScriptOwnership);
    }

    void scriptingHost_messageEvent(QString const& message) override { evaluateJavaScript(GetPostMessageStmt(message)); }
    void reload() override { load(QUrl(url_)); }

    void load(QUrl const& url) override
    {
        if (!view_.isNull())
            view_->load(url);
    }

    void setHtml(QString const& html, QUrl const& baseUrl) override
    {
        if (!view_.isNull())
            view_->setHtml(html, baseUrl);
    }

    QVariant evaluateJavaScript(QString const& script) override
    {
        return view_.isNull() ? QVariant() : getMainFrame()->evaluateJavaScript(script);
    }

    void setVisibilityState(bool visible) override { evaluateJavaScript(GetSetVisibilityStateStmt(visible)); }

    bool isDraggingEnabled(QPoint const& pos) { return WebPageSupport::IsDraggingEnabled(pos, getMainFrame()); }
    bool isDraggingEnabledForFrame(QPoint const& pos, QWebFrame* frame)
    {
        return WebPageSupport::IsDraggingEnabledForFrame(pos, frame);
    }

private:
    void ProcessKey(QKeyEvent const& key)
    {
        if (key.matches(QKeySequence::Copy))
            getPage()->triggerAction(QWebPage::Copy);
        else if (key.matches(QKeySequence::SelectAll))
            getPage()->triggerAction(QWebPage::SelectAll);
        else if (WebPageSupport::IsReloadKey(key))
            ReloadRequested();
    }

    // A see-through page: the base colour transparent, no opaque painting.
    void MakeTransparent()
    {
        QPalette palette = view_->palette();
        palette.setBrush(QPalette::Base, Qt::transparent);
        view_->page()->setPalette(palette);
        view_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // The graphics kind's view and scene are the adapter's own.
    void DeleteOwnWidget();

    QPointer<View> view_;
    QPointer<QWidget> widget_;
    QString id_;
    QString url_;
    bool isDraggable_;
    bool isDragAllowed_;
};

template <>
inline void WebViewAdapterImpl<QWebView>::DeleteOwnWidget()
{
}

template <>
inline void WebViewAdapterImpl<QGraphicsWebView>::DeleteOwnWidget()
{
    auto* graphicsView = static_cast<QGraphicsView*>(widget_.data());
    if (graphicsView == nullptr)
        return;
    QGraphicsScene* scene = graphicsView->scene();
    if (graphicsView->parent() == nullptr)
        delete graphicsView;
    delete scene;
}

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
