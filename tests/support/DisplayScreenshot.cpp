// Saves the whole X display as a PNG, for people to look at what a test saw.
#include "Basis/System/HelpRequest.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv)
{
    char const usage[] = "Usage: DisplayScreenshot FILE.png\nSaves the screen of the display in DISPLAY to FILE.png.\n";
    if (Zorv::System::AnswerHelpRequest(argc, argv, usage))
        return 0;
    if (argc != 2)
    {
        std::fputs(usage, stdout);
        return 2;
    }
    QGuiApplication application(argc, argv);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
