#include "ModemLink/Network/Private/HttpBased/HtmlPollingLogger.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using Zorv::Network::Private::HtmlPollingLogger;
using Zorv::Testing::ModeOf;
using Zorv::Testing::WriteTestFile;

namespace {

QString const HtmlToggleScript = "<script language='javascript'>function toggle(id){el=document.getElementById(id);"
                                 "el.style.display=(el.style.display=='none')?'table':'none';}</script>";

// The file with the record times and block ids replaced by "T" and "N".
QString HtmlLogText(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll())
        .replace(QRegularExpression("<li><i>[^<]*</i>"), "<li><i>T</i>")
        .replace(QRegularExpression("es\\d+"), "esN");
}

QString HtmlBlock(QString const& lines)
{
    return " &nbsp;&nbsp;<input type=\"button\" value=\"...\" onclick=\"javascript: toggle('esN')\">"
           "<table id=\"esN\" border=\"1\" cellpadding=\"1\" cellspacing=\"1\" style=\"display:none\"><tr><td>"
           "<div style=\"font-family:courier;font-size:8;background-color:#EEEEEE;margin:0;padding:5\">" +
           lines + "</div></td></tr></table>";
}

TEST(HtmlPollingLoggerTest, RecordsAreListItemsWithFoldedEscapedContent)
{
    HtmlPollingLogger logger("Polling");
    EXPECT_TRUE(QRegularExpression("/var/log/velanta/Polling_\\d{4}(_\\d\\d){5}\\.html$")
                    .match(logger.GetFilePath())
                    .hasMatch())
        << logger.GetFilePath().toStdString();
    logger.SetEnabled(true);
    logger.LogRecord("Device inserted", QString());
    logger.LogRecord("GET /api/<status>", "<response>\r\n<State>1</State>\r\n</response>");
    logger.LogRecord("LF", "a\n\nb\n");
    logger.LogRecord("CR", "a\rb");
    logger.LogRecord("Blank", "\n\n");
    logger.LogRecord("Script", "<script>alert('x')</script> & more");
    EXPECT_EQ(HtmlToggleScript + "<li><i>T</i>: Device inserted</li>\n" +
                  "<li><i>T</i>: GET /api/&lt;status&gt;" +
                  HtmlBlock("&lt;response&gt;<br/>&lt;State&gt;1&lt;/State&gt;<br/>&lt;/response&gt;") + "</li>\n" +
                  "<li><i>T</i>: LF" + HtmlBlock("a<br/>b") + "</li>\n" + "<li><i>T</i>: CR" +
                  HtmlBlock("a<br/>b") + "</li>\n" + "<li><i>T</i>: Blank" + HtmlBlock("") + "</li>\n" +
                  "<li><i>T</i>: Script" + HtmlBlock("&lt;script&gt;alert('x')&lt;/script&gt; &amp; more") +
                  "</li>\n",
              HtmlLogText(logger.GetFilePath()));
    EXPECT_EQ(0600, ModeOf(logger.GetFilePath()));
}

// The name comes from the second of construction: a probe made just before
// names the old file, and both are made again until they share that second.
TEST(HtmlPollingLoggerTest, NothingIsWrittenWhileOffAndAnOldFileGoes)
{
    std::unique_ptr<HtmlPollingLogger> logger;
    while (!logger)
    {
        HtmlPollingLogger const probe("Polling");
        ASSERT_TRUE(WriteTestFile(probe.GetFilePath(), "old"));
        logger = std::make_unique<HtmlPollingLogger>("Polling");
        if (logger->GetFilePath() != probe.GetFilePath())
        {
            QFile::remove(probe.GetFilePath());
            logger.reset();
        }
    }
    EXPECT_FALSE(QFile::exists(logger->GetFilePath()));
    logger->LogRecord("GET", "answer");
    EXPECT_FALSE(QFile::exists(logger->GetFilePath()));
}

TEST(HtmlPollingLoggerTest, AtTheCapTheFileMovesAsideAndANewOneBeginsWithTheScript)
{
    HtmlPollingLogger logger("Polling", 600);
    logger.SetEnabled(true);
    ASSERT_TRUE(WriteTestFile(logger.GetFilePath(), QByteArray(500, 'x')));
    QFile::setPermissions(logger.GetFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    logger.LogRecord("small", QString());
    EXPECT_EQ(0600, ModeOf(logger.GetFilePath()));
    logger.LogRecord("large", QString(200, 'y'));
    EXPECT_EQ(QString(500, 'x') + "<li><i>T</i>: small</li>\n", HtmlLogText(logger.GetFilePath() + ".1"));
    EXPECT_EQ(HtmlToggleScript + "<li><i>T</i>: large" + HtmlBlock(QString(200, 'y')) + "</li>\n",
              HtmlLogText(logger.GetFilePath()));
}

} // namespace
