#pragma once

#include "Basis/System/Version.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;
class QWebFrame;
class QWidget;

namespace Zorv {
namespace Scripting {
class ScriptingHost;
}
namespace GuiUnits {
namespace Private {

// The web side of one scriptable unit: drives its view through an adapter,
// retries failed loads, passes visibility and script-host messages into the
// page and handles the page's links. Lives on the GUI thread, without parent.
class GuiScriptableUnitWidgetableData : public QObject
{
    Q_OBJECT

public:
    class WebViewAdapter;

    enum FlashInstallationPhase
    {
        FlashNone = 0,
        FlashRequired = 1,
        FlashDownloading = 2,
        FlashDownloadComplete = 3,
        FlashDownloadError = 4,
    };

    GuiScriptableUnitWidgetableData();
    ~GuiScriptableUnitWidgetableData() override;

    // Takes the adapter; a different former one is deleted.
    void SetAdapter(WebViewAdapter* adapter);
    WebViewAdapter* GetAdapter() const { return adapter_.data(); }
    // Makes the view of the chosen kind with its adapter; defined by the skin.
    template <typename View, typename GraphicsView>
    void InitWebView(QString const& url, bool isDraggable, bool useGraphicsView, QString const& backgroundColor);
    QWidget* GetWidget() const;

    void SetFlashRequired(bool required) { isFlashRequired_ = required; }
    void SetMinFlashVersion(QString const& version) { minFlashVersion_ = version; }
    bool IsVisible() const { return isVisible_; }
    int GetFlashInstallationPhase() const { return flashInstallationPhase_; }

    // Connects to the adapter's view, page and main frame and loads the page;
    // with waitForLoad, waits for the first load (within the load wait).
    void InitAdapter(bool waitForLoad);
    // Stores the pages and shows the current phase's page again.
    void SetFlashHtmlPages(QString const& required, QString const& downloadProgress,
                           QString const& downloadComplete, QString const& downloadError);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Loads the page, or shows the required page when the needed plug-in is missing.
    void reload();
    bool isFlashPlayerValid(System::Version const& minimum);
    void setFlashPlayerInstallationPhase(int phase);
    void WebView_VisibilityChanged(bool visible);

    static bool IsFlashUrl(QUrl const& url);

    // The delay before a failed load is retried and the longest wait for a
    // first load; tests shorten them.
    static void SetIntervals(int reloadDelayMilliseconds, int loadWaitMilliseconds);

private slots:
    void mainFrame_javaScriptWindowObjectCleared();
    void mainFrame_loadStarted();
    void mainFrame_loadFinished(bool ok);
    void page_frameCreated(QWebFrame* frame);
    void childFrame_loadFinished(bool ok);
    void webView_linkClicked(QUrl const& url);
    void page_downloadRequested(QNetworkRequest const& request);
    void page_unsupportedContent(QNetworkReply* reply);

private:
    void scriptingHost_messageEvent(QString const& message);
    void ConnectAdapter();
    void LeaveAdapter();
    void ConnectChecked(QObject* sender, char const* signal, char const* slot);
    void LogLoadFinished(QObject* frame, bool ok);
    void ReloadLater();

    QScopedPointer<WebViewAdapter> adapter_;
    bool isVisible_;
    bool isFlashRequired_;
    QString minFlashVersion_;
    QString flashRequiredHtml_;
    QString flashDownloadProgressHtml_;
    QString flashDownloadCompleteHtml_;
    QString flashDownloadErrorHtml_;
    int flashInstallationPhase_;
    // The host this data's message handler is registered with.
    QPointer<Scripting::ScriptingHost> host_;

    static int reloadDelayMilliseconds_;
    static int loadWaitMilliseconds_;
};

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
