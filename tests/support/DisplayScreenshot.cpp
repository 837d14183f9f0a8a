// Saves the whole X display as a PNG, for people to look at what a test saw.
#include "Basis/System/HelpRequest.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    char const usage[] = "Usage: DisplayScreenshot FILE.png\nSaves the screen of the display in DISPLAY to FILE.png.\n";
    if (Zorv::System::AnswerHelpRequest(argc, argv, usage))
        return 0;
    // Qt's own options are known: what is none of them is refused before the
    // application object is made, and what it leaves after.
    if (Zorv::System::RefuseBesideQtGuiOptions(argc, argv, {}, false))
        return 2;
    QGuiApplication application(argc, argv);
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    // "--" ends no options here: it names no file either.
    if (argc != 2 || std::strcmp(argv[1], "--") == 0)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
