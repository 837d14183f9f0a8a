#include "ModemLink/Network/Private/ModemManagerIgnoreRules.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <fnmatch.h>
#include <gtest/gtest.h>

using Zorv::Network::Private::FormModemManagerIgnoreRules;
using Zorv::Network::Private::GetSupportedModemDevices;
using Zorv::Network::Private::ReadUsbIdMatch;
using Zorv::Network::Private::UsbIdMatch;

namespace {

// A udev value: a glob, "|" between alternatives.
bool MatchesValue(QString const& pattern, QString const& value)
{
    for (QString const& alternative : pattern.split('|'))
    {
        if (::fnmatch(alternative.toUtf8().constData(), value.toUtf8().constData(), 0) == 0)
            return true;
    }
    return false;
}

// Whether a line of the rules gives a USB device of these ids, or a port below
// it, ID_MM_DEVICE_IGNORE=1, as udev reads the line: every match key must hold,
// and a key this reader does not know holds for nothing.
bool TagsDevice(QString const& line, QString const& vendor, QString const& product)
{
    QHash<QString, QString> const device{
        {"SUBSYSTEMS", "usb"}, {"ATTRS{idVendor}", vendor}, {"ATTRS{idProduct}", product}};
    static QRegularExpression const pair("([A-Z]+(?:\\{[^}]*\\})?)(==|!=|=)\"([^\"]*)\"");
    bool tags = false;
    for (QRegularExpressionMatchIterator pairs = pair.globalMatch(line); pairs.hasNext();)
    {
        QRegularExpressionMatch const key = pairs.next();
        if (key.captured(2) == "=")
        {
            tags = tags || (key.captured(1) == "ENV{ID_MM_DEVICE_IGNORE}" && key.captured(3) == "1");
            continue;
        }
        bool const holds = device.contains(key.captured(1)) && MatchesValue(key.captured(3), device[key.captured(1)]);
        if (holds != (key.captured(2) == "=="))
            return false;
    }
    return tags;
}

bool RulesTag(QStringList const& lines, QString const& vendor, QString const& product)
{
    for (QString const& line : lines)
    {
        if (!line.startsWith('#') && TagsDevice(line, vendor, product))
            return true;
    }
    return false;
}

QStringList ReadBuiltRules()
{
    QFile file(VELANTA_MODEM_RULES_FILE);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
}

// Every device of the service's table is tagged in the rules the build installs,
// at the first and the last product id a prefix covers, as sysfs writes ids
// (lower case); devices beside them are not.
TEST(ModemManagerIgnoreRulesTest, TheBuiltRulesTagEveryDeviceOfTheTableAndNoOther)
{
    QStringList const rules = ReadBuiltRules();
    ASSERT_FALSE(rules.isEmpty()) << VELANTA_MODEM_RULES_FILE;
    int prefixes = 0;
    for (auto const& row : GetSupportedModemDevices())
    {
        for (QString const& prefix : row.devicePaths)
        {
            QRegularExpressionMatch const ids =
                QRegularExpression("VID_(\\w{4})&PID_(\\w*)$").match(prefix);
            ASSERT_TRUE(ids.hasMatch()) << qPrintable(prefix);
            QString const product = ids.captured(2).toLower();
            for (QChar const fill : {QChar('0'), QChar('f')})
            {
                QString const id = product + QString(4 - product.size(), fill);
                EXPECT_TRUE(RulesTag(rules, ids.captured(1).toLower(), id)) << qPrintable(prefix + " as " + id);
            }
            ++prefixes;
        }
    }
    EXPECT_GT(prefixes, 0);
    struct Beside
    {
        char const* vendor;
        char const* product;
    };
    for (Beside const device : {Beside{"12d1", "1f01"}, Beside{"12d1", "1100"}, Beside{"19d2", "0032"},
                                Beside{"0408", "ea43"}, Beside{"1bbb", "00b8"}, Beside{"0403", "6001"}})
        EXPECT_FALSE(RulesTag(rules, device.vendor, device.product)) << device.vendor << ":" << device.product;
}

// The table's prefixes read as udev's ids; any other text is refused, and so is
// a table holding one.
TEST(ModemManagerIgnoreRulesTest, OnlyAUsbIdentityPrefixReadsAsIds)
{
    struct Case
    {
        char const* prefix;
        bool read;
        char const* vendor;
        char const* product;
    };
    for (Case const test : {Case{"USB\\VID_12d1&PID_10", true, "12d1", "10*"},
                            Case{"USB\\VID_1BBB&PID_00B7", true, "1bbb", "00b7"},
                            Case{"usb\\vid_0408&pid_", true, "0408", "*"},
                            Case{"USB\\VID_12&PID_10", false, "", ""},
                            Case{"USB\\VID_12d1&PID_10x", false, "", ""},
                            Case{"USB\\VID_12d1&PID_10001", false, "", ""},
                            Case{"USBSTOR\\CDROM&VEN_12d1", false, "", ""},
                            Case{"USB\\VID_12d1&PID_10\"", false, "", ""}})
    {
        UsbIdMatch match;
        EXPECT_EQ(ReadUsbIdMatch(test.prefix, match), test.read) << test.prefix;
        if (test.read)
        {
            EXPECT_EQ(match.vendor, test.vendor) << test.prefix;
            EXPECT_EQ(match.product, test.product) << test.prefix;
        }
    }
    auto rows = GetSupportedModemDevices();
    rows.last().devicePaths << "USB\\VID_1bbb&PID_00B7\", RUN+=\"x";
    QString refused;
    EXPECT_EQ(FormModemManagerIgnoreRules(rows, refused), QString());
    EXPECT_EQ(refused, "USB\\VID_1bbb&PID_00B7\", RUN+=\"x");
}

} // namespace
