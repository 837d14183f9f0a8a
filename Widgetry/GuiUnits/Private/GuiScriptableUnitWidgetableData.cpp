#include "Widgetry/GuiUnits/Private/GuiScriptableUnitWidgetableData.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/DesktopLaunch.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/Private/WebViewAdapter.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWidget>

namespace Zorv {
namespace GuiUnits {
namespace Private {

int GuiScriptableUnitWidgetableData::reloadDelayMilliseconds_ = 10000;
int GuiScriptableUnitWidgetableData::loadWaitMilliseconds_ = 20000;

namespace {

// The description of the page's plug-in for the player, empty when it has none.
char const PlayerDescriptionScript[] =
    "(function() { var type = navigator.mimeTypes && navigator.mimeTypes['application/x-shockwave-flash'];"
    " var plugin = type ? type.enabledPlugin : null;"
    " return plugin && plugin.name === 'Shockwave Flash' ? String(plugin.description) : ''; })()";

// "Shockwave Flash 11.2 r202" gives 11.2.202; no number gives 0.0.
System::Version VersionFromDescription(QString const& description)
{
    QRegularExpressionMatch const match =
        QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)(?:\\s*[a-z](\\d+))?")).match(description);
    if (!match.hasMatch())
        return System::Version();
    int const build = match.captured(3).isEmpty() ? -1 : match.captured(3).toInt();
    return System::Version(match.captured(1).toInt(), match.captured(2).toInt(), build, -1);
}

// The page's link "restartApplicationCmd", which the engine resolves against
// the page's own local address.
bool IsRestartCommand(QUrl const& url)
{
    QString const scheme = url.scheme().toLower();
    bool const local = scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("qrc");
    return local && url.fileName() == QLatin1String("restartApplicationCmd");
}

Scripting::ScriptingHost* FindScriptingHost()
{
    return Plugin::InterfaceProvider::GetInterface<Scripting::ScriptingHost>();
}

} // namespace

GuiScriptableUnitWidgetableData::GuiScriptableUnitWidgetableData()
    : isVisible_(false), isFlashRequired_(false), flashInstallationPhase_(FlashNone)
{
}

GuiScriptableUnitWidgetableData::~GuiScriptableUnitWidgetableData()
{
    if (!host_.isNull())
        host_->unregisterCommonMessageEventHandler(
            Scripting::ScriptingHost::CommonMessageHandler(this, &GuiScriptableUnitWidgetableData::scriptingHost_messageEvent));
    LeaveAdapter();
}

void GuiScriptableUnitWidgetableData::SetAdapter(WebViewAdapter* adapter)
{
    if (adapter == adapter_.data())
        return;
    LeaveAdapter();
    adapter_.reset(adapter);
}

QWidget* GuiScriptableUnitWidgetableData::GetWidget() const
{
    return adapter_.isNull() ? nullptr : adapter_->getWidget();
}

void GuiScriptableUnitWidgetableData::SetIntervals(int reloadDelayMilliseconds, int loadWaitMilliseconds)
{
    reloadDelayMilliseconds_ = reloadDelayMilliseconds;
    loadWaitMilliseconds_ = loadWaitMilliseconds;
}

void GuiScriptableUnitWidgetableData::InitAdapter(bool waitForLoad)
{
    if (ALARM_IF(adapter_.isNull()))
        return;
    ConnectAdapter();
    if (!waitForLoad)
    {
        reload();
        return;
    }
    // Watch before loading: a load may end before the wait begins.
    QEventLoop loop;
    bool finished = false;
    QWebFrame* const frame = adapter_->getMainFrame();
    connect(frame, &QWebFrame::loadFinished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    connect(frame, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    reload();
    if (finished || flashInstallationPhase_ != FlashNone)
        return;
    QTimer::singleShot(loadWaitMilliseconds_, &loop, &QEventLoop::quit);
    loop.exec();
}

void GuiScriptableUnitWidgetableData::ConnectAdapter()
{
    adapter_->getWidget()->installEventFilter(this);
    ConnectChecked(adapter_->getWebView(), SIGNAL(linkClicked(QUrl)), SLOT(webView_linkClicked(QUrl)));
    QWebPage* const page = adapter_->getPage();
    ConnectChecked(page, SIGNAL(frameCreated(QWebFrame*)), SLOT(page_frameCreated(QWebFrame*)));
    ConnectChecked(page, SIGNAL(downloadRequested(const QNetworkRequest&)),
                   SLOT(page_downloadRequested(const QNetworkRequest&)));
    ConnectChecked(page, SIGNAL(unsupportedContent(QNetworkReply*)), SLOT(page_unsupportedContent(QNetworkReply*)));
    QWebFrame* const frame = adapter_->getMainFrame();
    ConnectChecked(frame, SIGNAL(loadStarted()), SLOT(mainFrame_loadStarted()));
    ConnectChecked(frame, SIGNAL(loadFinished(bool)), SLOT(mainFrame_loadFinished(bool)));
    ConnectChecked(frame, SIGNAL(javaScriptWindowObjectCleared()), SLOT(mainFrame_javaScriptWindowObjectCleared()));
    adapter_->ReloadRequested.Add(System::Delegate<void()>(this, &GuiScriptableUnitWidgetableData::reload));
    adapter_->VisibilityChanged.Add(
        System::Delegate<void(bool)>(this, &GuiScriptableUnitWidgetableData::WebView_VisibilityChanged));
}

// Nothing of the adapter reaches this data afterwards, whoever raises its events.
void GuiScriptableUnitWidgetableData::LeaveAdapter()
{
    if (adapter_.isNull())
        return;
    adapter_->ReloadRequested.Remove(System::Delegate<void()>(this, &GuiScriptableUnitWidgetableData::reload));
    adapter_->VisibilityChanged.Remove(
        System::Delegate<void(bool)>(this, &GuiScriptableUnitWidgetableData::WebView_VisibilityChanged));
    for (QObject* source : {static_cast<QObject*>(adapter_->getWidget()), adapter_->getWebView(),
                            static_cast<QObject*>(adapter_->getPage()), static_cast<QObject*>(adapter_->getMainFrame())})
    {
        if (source == nullptr)
            continue;
        source->removeEventFilter(this);
        source->disconnect(this);
    }
}

void GuiScriptableUnitWidgetableData::ConnectChecked(QObject* sender, char const* signal, char const* slot)
{
    ALARM_IF(!connect(sender, signal, this, slot));
}

bool GuiScriptableUnitWidgetableData::eventFilter(QObject*, QEvent* event)
{
    if (!adapter_.isNull())
        adapter_->processEvent(event);
    return false;
}

void GuiScriptableUnitWidgetableData::reload()
{
    if (adapter_.isNull())
        return;
    if (isFlashRequired_ && !isFlashPlayerValid(System::Version(minFlashVersion_)))
    {
        setFlashPlayerInstallationPhase(FlashRequired);
        return;
    }
    adapter_->reload();
}

bool GuiScriptableUnitWidgetableData::isFlashPlayerValid(System::Version const& minimum)
{
    QString const description = adapter_->evaluateJavaScript(QString::fromLatin1(PlayerDescriptionScript)).toString();
    System::Version const version = VersionFromDescription(description);
    return version.GetMajor() != 0 && !(version < minimum);
}

bool GuiScriptableUnitWidgetableData::IsFlashUrl(QUrl const& url)
{
    QString const text = url.toString().toLower();
    return (text.contains(QLatin1String(".adobe.")) || text.contains(QLatin1String(".macromedia."))) &&
           text.contains(QLatin1String("flash"));
}

void GuiScriptableUnitWidgetableData::setFlashPlayerInstallationPhase(int phase)
{
    QString const* const pages[] = {nullptr, &flashRequiredHtml_, &flashDownloadProgressHtml_,
                                    &flashDownloadCompleteHtml_, &flashDownloadErrorHtml_};
    if (phase >= FlashRequired && phase <= FlashDownloadError && !adapter_.isNull())
        adapter_->setHtml(*pages[phase], QUrl());
    flashInstallationPhase_ = phase;
}

void GuiScriptableUnitWidgetableData::SetFlashHtmlPages(QString const& required, QString const& downloadProgress,
                                                        QString const& downloadComplete, QString const& downloadError)
{
    flashRequiredHtml_ = required;
    flashDownloadProgressHtml_ = downloadProgress;
    flashDownloadCompleteHtml_ = downloadComplete;
    flashDownloadErrorHtml_ = downloadError;
    setFlashPlayerInstallationPhase(flashInstallationPhase_);
}

void GuiScriptableUnitWidgetableData::WebView_VisibilityChanged(bool visible)
{
    if (visible == isVisible_)
        return;
    isVisible_ = visible;
    adapter_->setVisibilityState(visible);
    if (!visible && flashInstallationPhase_ == FlashDownloadError)
        setFlashPlayerInstallationPhase(FlashRequired);
}

void GuiScriptableUnitWidgetableData::mainFrame_javaScriptWindowObjectCleared()
{
    LOG_INFO("WebKit (" << adapter_->getId() << "): Cleared \"window\" object for JavaScript");
    adapter_->mainFrame_javaScriptWindowObjectCleared();
    adapter_->setVisibilityState(isVisible_);
    Scripting::ScriptingHost::CommonMessageHandler const handler(
        this, &GuiScriptableUnitWidgetableData::scriptingHost_messageEvent);
    if (!host_.isNull())
        host_->unregisterCommonMessageEventHandler(handler);
    host_ = FindScriptingHost();
    if (!host_.isNull())
        host_->registerCommonMessageEventHandler(handler);
}

void GuiScriptableUnitWidgetableData::scriptingHost_messageEvent(QString const& message)
{
    if (!adapter_.isNull())
        adapter_->scriptingHost_messageEvent(message);
}

void GuiScriptableUnitWidgetableData::mainFrame_loadStarted()
{
    LOG_INFO("WebKit (" << adapter_->getId() << "): Started loading...");
}

void GuiScriptableUnitWidgetableData::mainFrame_loadFinished(bool ok)
{
    LogLoadFinished(adapter_->getMainFrame(), ok);
    if (ok)
        return;
    QUrl const url = adapter_->getRequestedFrameUrl(adapter_->getMainFrame());
    if (!url.isEmpty() && !IsFlashUrl(url))
        ReloadLater();
}

void GuiScriptableUnitWidgetableData::page_frameCreated(QWebFrame* frame)
{
    if (frame != adapter_->getMainFrame())
        ConnectChecked(frame, SIGNAL(loadFinished(bool)), SLOT(childFrame_loadFinished(bool)));
}

void GuiScriptableUnitWidgetableData::childFrame_loadFinished(bool ok)
{
    LogLoadFinished(sender(), ok);
    if (ok)
        return;
    QUrl const url = adapter_->getRequestedFrameUrl(sender());
    QString const scheme = url.scheme().toLower();
    if (!url.isEmpty() && (scheme.isEmpty() || scheme == QLatin1String("file")) && !IsFlashUrl(url))
        ReloadLater();
}

void GuiScriptableUnitWidgetableData::LogLoadFinished(QObject* frame, bool ok)
{
    LOG_INFO("WebKit (" << adapter_->getId() << "): Completed loading " << (ok ? "successfully" : "unsuccessfully"));
    if (!ok)
        LOG_WARN("WebKit (" << adapter_->getId() << "): Failed to load "
                            << adapter_->getRequestedFrameUrl(frame).toString());
}

// The timer belongs to this data: it never fires once the data is gone.
void GuiScriptableUnitWidgetableData::ReloadLater()
{
    QTimer::singleShot(reloadDelayMilliseconds_, this, &GuiScriptableUnitWidgetableData::reload);
}

void GuiScriptableUnitWidgetableData::webView_linkClicked(QUrl const& url)
{
    if (IsRestartCommand(url))
    {
        Executable::ExecuteChildren(QStringLiteral("App.Events.RestartAgentRequired"));
        return;
    }
    // The player's download page goes to the browser too: nothing is fetched or run here.
    if (IsFlashUrl(url))
        LOG_INFO("WebKit (" << adapter_->getId() << "): Opening the player's page in the browser: " << url.toString());
    System::DesktopLaunch::OpenUrl(url);
}

void GuiScriptableUnitWidgetableData::page_downloadRequested(QNetworkRequest const& request)
{
    LOG_WARN("WebKit (" << adapter_->getId() << "): Download refused: " << request.url().toString());
}

void GuiScriptableUnitWidgetableData::page_unsupportedContent(QNetworkReply* reply)
{
    LOG_WARN("WebKit (" << adapter_->getId() << "): Unsupported content refused: " << reply->url().toString());
    reply->abort();
    reply->deleteLater();
}

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
