#include "Widgetry/GuiUnits/Private/WebViewAdapter.h"

namespace Zorv {
namespace GuiUnits {
namespace Private {

using WebViewAdapter = GuiScriptableUnitWidgetableData::WebViewAdapter;

QString WebViewAdapter::EncodeJsString(QString const& text)
{
    QString encoded = text;
    encoded.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    encoded.replace(QLatin1String("'"), QLatin1String("\\'"));
    return encoded;
}

QString WebViewAdapter::GetPostMessageStmt(QString const& message)
{
    return QLatin1String("window.postMessage('") + EncodeJsString(message) + QLatin1String("', '*');null;");
}

QString WebViewAdapter::GetSetVisibilityStateStmt(bool visible)
{
    QString const state = visible ? QStringLiteral("visible") : QStringLiteral("hidden");
    // The engine's own properties cannot be written: the page gets its own.
    return QStringLiteral("(function() { if (document.visibilityState === '%1') return;"
                          " Object.defineProperty(document, 'hidden', {value: %2, configurable: true});"
                          " Object.defineProperty(document, 'visibilityState', {value: '%1', configurable: true});"
                          " var visibilityEvent = document.createEvent('HTMLEvents');"
                          " visibilityEvent.initEvent('visibilitychange', true, true);"
                          " document.dispatchEvent(visibilityEvent); })();")
        .arg(state, visible ? QStringLiteral("false") : QStringLiteral("true"));
}

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
