// Saves the whole X display as a PNG, for people to look at what a test saw.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0)
    {
        std::printf("Usage: DisplayScreenshot FILE.png\nSaves the screen of the display in DISPLAY to FILE.png.\n");
        return argc == 2 ? 0 : 2;
    }
    QGuiApplication application(argc, argv);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
