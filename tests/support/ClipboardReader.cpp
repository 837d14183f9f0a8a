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
    // Qt's own options are known: what is none of them is refused before the
    // application object is made, and what it leaves after.
    if (Zorv::System::RefuseBesideQtGuiOptions(argc, argv, {}, true))
        return 2;
    QGuiApplication application(argc, argv);
    if (Zorv::System::RefuseUnknownOptionOrOperand(argc, argv, {}))
        return 2;
    std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
    return 0;
}
