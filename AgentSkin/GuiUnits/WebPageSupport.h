#pragma once

#include <QPoint>
#include <QRegExp>
#include <QString>
#include <QUrl>

class QKeyEvent;
class QWebFrame;
class QWebPage;

namespace Zorv {
namespace GuiUnits {
namespace Private {

// What both kinds of web view share: the page's id and style, the console
// report, the rule for "Host", and the tests of dragging and keys.
namespace WebPageSupport {

// The file-name part of the address's path; empty when it ends in a slash.
QString PageId(QString const& url);

// The page's user style sheet as a data address; the body gets the colour
// when the text names one.
QUrl UserStyleSheetUrl(QString const& backgroundColor, bool* isColorValid);

// Writes a console message to the log: errors as ERROR lines and, with
// assertions on, as notices.
void ReportConsoleMessage(QString const& pageId, QRegExp const& errorPattern, QString const& message, int lineNumber,
                          QString const& sourceId);
QRegExp ConsoleErrorPattern();

// Whether a page at pageUrl may reach the script host: Qt resources, files
// inside the content folder, and the unit's own origin.
bool IsHostAllowed(QUrl const& pageUrl, QString const& unitUrl);

// False on a scroll bar or on a text field, text area or plug-in of the frame.
bool IsDraggingEnabledForFrame(QPoint const& pos, QWebFrame* frame);
// The main frame and its direct child frames.
bool IsDraggingEnabled(QPoint const& pos, QWebFrame* mainFrame);

// The reload key: Ctrl+Shift+R off the keypad.
bool IsReloadKey(QKeyEvent const& event);

} // namespace WebPageSupport
} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
