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
    QGuiApplication application(argc, argv);
    std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
    return 0;
}
