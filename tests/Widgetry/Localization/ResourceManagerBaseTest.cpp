/*
 * Checks how a resource manager fills a caller's pixmap, icon or string from a file or literal on
 * first use and then answers from that slot. The helpers build PNG and ICO bytes in memory and
 * write them under the VELANTA_ROOT folder, so a test decides when a file exists. A failed load
 * must raise one report and give a null result.
 */
#include "Widgetry/Localization/ResourceManagerBase.h"
#include "tests/support/AssertRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Localization::ResourceManagerBase;

namespace {

QString ResourceFile(QString const& name)
{
    return QDir(qEnvironmentVariable("VELANTA_ROOT")).filePath(name);
}

QByteArray ResourcePng(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An .ico holding PNG images (the Vista layout): a directory entry per image, then the images.
QByteArray ResourceIco(QList<int> const& sizes)
{
    QByteArray header;
    QByteArray images;
    // Low byte first, as the ICO format stores its numbers.
    auto const put16 = [](QByteArray& out, int value) { out.append(char(value & 0xff)).append(char(value >> 8)); };
    auto const put32 = [&](QByteArray& out, int value) {
        put16(out, value & 0xffff);
        put16(out, value >> 16);
    };
    put16(header, 0);
    put16(header, 1);
    put16(header, sizes.size());
    // The images begin after the 6-byte header and a 16-byte entry for each: three sizes give 6 +
    // 48 = 54. The offset then grows by the length of each PNG.
    int offset = 6 + 16 * sizes.size();
    for (int size : sizes)
    {
        QByteArray const png = ResourcePng(size);
        // Width and height take one byte each, so the sizes passed in must stay below 256.
        header.append(char(size)).append(char(size)).append(char(0)).append(char(0));
        put16(header, 1);
        put16(header, 32);
        put32(header, png.size());
        put32(header, offset);
        offset += png.size();
        images += png;
    }
    return header + images;
}

// A failed ASSERT returns from this helper alone; the calling test runs on.
void ResourceWrite(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(ResourceManagerBaseTest, APixmapLoadsOnceAndAFailedLoadIsRetried)
{
    Zorv::Testing::AssertRecorder asserts;
    ResourceManagerBase resources(LANGUAGE_Russian);
    EXPECT_EQ(resources.GetLanguage(), LANGUAGE_Russian);
    QString const path = ResourceFile("button.png");
    QPixmap slot;

    // The slot stays null after a failed load, which lets the same call succeed once the file is
    // there.
    EXPECT_TRUE(resources.LazyInitPixmap(slot, path).isNull());
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("Expression: res"));

    ResourceWrite(path, ResourcePng(4));
    EXPECT_EQ(&resources.LazyInitPixmap(slot, path), &slot);
    EXPECT_EQ(slot.size(), QSize(4, 4));
    // With the file gone, the size below can come only from the slot filled before.
    QFile::remove(path);
    EXPECT_EQ(resources.LazyInitPixmap(slot, path).size(), QSize(4, 4));
    EXPECT_EQ(asserts.GetReports().size(), 1);
}

TEST(ResourceManagerBaseTest, AnIconTakesEverySizeOfTheFile)
{
    Zorv::Testing::AssertRecorder asserts;
    ResourceManagerBase resources(LANGUAGE_Russian);
    QString const path = ResourceFile("tray.ico");
    ResourceWrite(path, ResourceIco({16, 32, 48}));
    QIcon icon;
    resources.LazyInitIcon(icon, path);
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));

    QIcon missing;
    EXPECT_TRUE(resources.LazyInitIcon(missing, ResourceFile("none.ico")).isNull());
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("!icon.isNull()"));
}

TEST(ResourceManagerBaseTest, TextsStopAtAZeroByteAndAMissingFileIsRetried)
{
    Zorv::Testing::AssertRecorder asserts;
    ResourceManagerBase resources(LANGUAGE_Russian);
    QString const path = ResourceFile("page.html");
    QString text;
    EXPECT_TRUE(resources.LazyInitText(text, path).isNull());
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("!file.open(QIODevice::ReadOnly)"));

    // The length is given because the literal would otherwise end at its zero byte: 19 bytes of
    // UTF-8 page, the zero and 4 of "tail" make 24. The text read back stops after the 19.
    ResourceWrite(path, QByteArray("<p>Привет</p>\0tail", 24));
    EXPECT_EQ(resources.LazyInitText(text, path), QString::fromUtf8("<p>Привет</p>"));

    QString empty;
    ResourceWrite(path, QByteArray());
    // An empty file gives an empty but non-null text, which tells it apart from a missing one.
    EXPECT_FALSE(resources.LazyInitText(empty, path).isNull());

    QString literal;
    EXPECT_EQ(resources.LazyInitString(literal, "руб."), QString::fromUtf8("руб."));
    // The slot is already filled, so the second literal is ignored.
    EXPECT_EQ(&resources.LazyInitString(literal, "other"), &literal);
    EXPECT_EQ(literal, QString::fromUtf8("руб."));
}

} // namespace
