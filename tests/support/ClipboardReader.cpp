// Prints the text of the X clipboard, as another program on the desktop sees it.
#include "Basis/System/HelpRequest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(
            argc, argv, "Usage: ClipboardReader\nPrints the clipboard's text of the display in DISPLAY, without a line end.\n"))
        return 0;
    // Qt's own options are known: what the application object leaves is checked.
    QGuiApplication application(argc, argv);
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
    return 0;
}
