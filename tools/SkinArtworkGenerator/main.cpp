// Draws the skin's artwork into a folder, with the resource file
// that lists it under ":/Resources/". Run at build time.
#include "Basis/System/HelpRequest.h"
#include "tools/SkinArtworkGenerator/ArtworkList.h"
#include "tools/SkinArtworkGenerator/ArtworkPainter.h"
#include "tools/SkinArtworkGenerator/ArtworkRoles.h"
#include "tools/SkinArtworkGenerator/IcoWriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

using namespace Zorv::Tools;

namespace {

char const* const Usage =
    "Usage: SkinArtworkGenerator [--messages | --desktop-icons] <output folder>\n"
    "Draws every picture (PNG) and icon (multi-size ICO) that the skin's resource\n"
    "catalogues name, at the catalogue's sizes, and writes SkinArtwork.qrc listing\n"
    "them under the prefix /Resources. With --messages, the messages skin's own\n"
    "pictures from its catalogue instead of the agent skin's. Exit code 1 on a faulty\n"
    "catalogue, a file of the catalogues that no row of the role table matches (each\n"
    "is named), or a write error. With --desktop-icons, only the application icon as the\n"
    "desktop's icon theme holds it: SIZExSIZE/apps/velanta-internet.png at the usual sizes.\n";

// The sizes a desktop's hicolor theme is expected to hold.
int const DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Status-bar and state icons, and the application icon.
QList<int> IconSizes(QString const& file)
{
    if (file == "ApplicationIcon.VLT.ico")
        return {16, 24, 32, 40, 44, 48, 64, 128, 256};
    return {16, 18, 20, 22, 24, 32, 64};
}

// The catalogues' files that no role matches: each must be painted for what it is.
QStringList FilesWithoutRole(QList<Artwork> const& list, QStringList files)
{
    for (Artwork const& artwork : list)
        files << artwork.file;
    QStringList missing;
    for (QString const& file : files)
    {
        if (RoleOf(file) == Role::None && !missing.contains(file))
            missing << file;
    }
    return missing;
}

bool WriteFile(QString const& path, QByteArray const& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool WriteArtwork(QDir const& folder, Artwork const& artwork)
{
    QString const path = folder.filePath(artwork.file);
    if (!artwork.file.endsWith(".ico"))
    {
        QImage image = PaintArtwork(artwork.file, artwork.width, artwork.height);
        // The one picture of the tree without an alpha channel, on the combo box's grey.
        if (artwork.file == "ComboBox_DropDown_Disabled.png")
        {
            QImage opaque(image.size(), QImage::Format_RGB32);
            opaque.fill(QColor(0xF3, 0xF3, 0xF3));
            QPainter(&opaque).drawImage(0, 0, image);
            image = opaque;
        }
        return image.save(path, "PNG");
    }
    QList<QImage> images;
    for (int size : IconSizes(artwork.file))
        images << PaintArtwork(artwork.file, size, size);
    return WriteFile(path, IcoFile(images));
}

// The application icon in the icon theme's layout below the folder.
int WriteDesktopIcons(QDir const& folder)
{
    for (int size : DesktopIconSizes)
    {
        QString const path = QString("%1x%1/apps").arg(size);
        if (!folder.mkpath(path) ||
            !PaintArtwork("ApplicationIcon.VLT.ico", size, size).save(folder.filePath(path + "/velanta-internet.png"), "PNG"))
        {
            std::fprintf(stderr, "SkinArtworkGenerator: cannot write the %d px desktop icon\n", size);
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (QString(argv[1]) == "--help" || QString(argv[1]) == "-h"))
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--messages"}, {"--desktop-icons"}}))
        return 2;
    bool const messages = argc == 3 && QString(argv[1]) == "--messages";
    bool const desktopIcons = argc == 3 && QString(argv[1]) == "--desktop-icons";
    // An option alone names no folder.
    if ((argc != 2 || argv[1][0] == '-') && !messages && !desktopIcons)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    char const* const output = argv[argc - 1];
    if (desktopIcons)
        return WriteDesktopIcons(QDir(output));
    QString error;
    QList<Artwork> const list = messages ? MessagesSkinArtworkList(&error) : SkinArtworkList(&error);
    if (list.isEmpty())
    {
        std::fprintf(stderr, "SkinArtworkGenerator: %s\n", qPrintable(error));
        return 1;
    }
    QStringList const missing = FilesWithoutRole(list, messages ? QStringList() : GenericArtworkFiles());
    if (!missing.isEmpty())
    {
        std::fprintf(stderr, "SkinArtworkGenerator: no role for %s\n", qPrintable(missing.join(", ")));
        return 1;
    }
    QDir const folder(output);
    if (!folder.mkpath("."))
    {
        std::fprintf(stderr, "SkinArtworkGenerator: cannot create %s\n", output);
        return 1;
    }
    QString qrc;
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/Resources\">\n";
    for (Artwork const& artwork : list)
    {
        if (!WriteArtwork(folder, artwork))
        {
            std::fprintf(stderr, "SkinArtworkGenerator: cannot write %s\n", qPrintable(artwork.file));
            return 1;
        }
        stream << "    <file>" << artwork.file << "</file>\n";
    }
    stream << "  </qresource>\n</RCC>\n";
    stream.flush();
    if (!WriteFile(folder.filePath("SkinArtwork.qrc"), qrc.toUtf8()))
    {
        std::fprintf(stderr, "SkinArtworkGenerator: cannot write SkinArtwork.qrc\n");
        return 1;
    }
    return 0;
}
