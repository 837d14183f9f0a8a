#include "AgentSkin/GuiUnits/WebPageSupport.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHitTestResult>

namespace Zorv {
namespace GuiUnits {
namespace Private {
namespace WebPageSupport {

QString PageId(QString const& url)
{
    return QFileInfo(QUrl(url).path()).fileName();
}

QUrl UserStyleSheetUrl(QString const& backgroundColor, bool* isColorValid)
{
    QColor color;
    color.setNamedColor(backgroundColor);
    *isColorValid = color.isValid();
    QString const style = QStringLiteral("img, a {-webkit-user-drag: none;}\n"
                                         "*:focus {outline: none;}\n"
                                         "body {-webkit-user-select: none; cursor: default; overflow: hidden; %1}")
                              .arg(color.isValid() ? QStringLiteral("background-color: %1;").arg(color.name())
                                                   : QString());
    return QUrl(QLatin1String("data:text/css;charset=utf-8;base64,") + QString::fromLatin1(style.toUtf8().toBase64()));
}

QRegExp ConsoleErrorPattern()
{
    return QRegExp(QStringLiteral("^\\w*Error:\\s"), Qt::CaseSensitive, QRegExp::RegExp);
}

void ReportConsoleMessage(QString const& pageId, QRegExp const& errorPattern, QString const& message, int lineNumber,
                          QString const& sourceId)
{
    QString const text = QLatin1String("WebKit (") + pageId + QLatin1String("): ") +
                         QFileInfo(QUrl(sourceId).path()).fileName() + QLatin1Char('(') + QString::number(lineNumber) +
                         QLatin1String("): ") + message;
    if (errorPattern.indexIn(message) != 0)
    {
        LOG_INFO(text);
        return;
    }
    LOG_ERROR(text);
    if (System::Assert::isEnabled_)
    {
        System::StringBuilder report = System::Assert::StartReport(__FILE__, __LINE__);
        report << text;
        System::Assert::ShowAssertMessage(report);
    }
}

namespace {

QString ContentDirectory()
{
    auto* properties = GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties == nullptr ? QString() : properties->GetPropertyVariant("ContentDirectory").toString();
}

bool IsInsideFolder(QString const& filePath, QString const& folder)
{
    if (folder.isEmpty())
        return false;
    QString const canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QString const canonicalFile = QFileInfo(filePath).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalFile.isEmpty() &&
           canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

int PortOf(QUrl const& url)
{
    if (url.port() != -1)
        return url.port();
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool IsSameOrigin(QUrl const& a, QUrl const& b)
{
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

} // namespace

bool IsHostAllowed(QUrl const& pageUrl, QString const& unitUrl)
{
    if (pageUrl.scheme() == QLatin1String("qrc"))
        return true;
    if (pageUrl.isLocalFile())
        return IsInsideFolder(pageUrl.toLocalFile(), ContentDirectory());
    return IsSameOrigin(pageUrl, QUrl(unitUrl));
}

bool IsDraggingEnabledForFrame(QPoint const& pos, QWebFrame* frame)
{
    if (frame->scrollBarGeometry(Qt::Vertical).contains(pos) || frame->scrollBarGeometry(Qt::Horizontal).contains(pos))
        return false;
    QWebHitTestResult const hit = frame->hitTestContent(pos);
    if (hit.isNull() || hit.element().isNull())
        return true;
    QString const tag = hit.element().tagName();
    for (char const* name : {"input", "textarea", "embed", "object"})
    {
        if (tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool IsDraggingEnabled(QPoint const& pos, QWebFrame* mainFrame)
{
    if (!IsDraggingEnabledForFrame(pos, mainFrame))
        return false;
    for (QWebFrame* child : mainFrame->childFrames())
    {
        if (!IsDraggingEnabledForFrame(pos, child))
            return false;
    }
    return true;
}

bool IsReloadKey(QKeyEvent const& event)
{
    return event.key() == Qt::Key_R && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace WebPageSupport
} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
