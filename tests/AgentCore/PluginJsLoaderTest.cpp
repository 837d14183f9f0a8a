/*
 * Loads script plug-ins from folders written under the test's runtime root and checks which of
 * them start, in what order they end and what the loader logs. A plug-in is a folder whose
 * entry.js declares a global object with the plug-in's name. The scripts note their init and
 * deinit calls in one global array, journal, which the tests read back through the shared script
 * engine. The fixture registers the interfaces and creates the units tree before the loader, and
 * takes the loader down first. The last test uses the same engine to check how enumerations
 * convert to and from script numbers.
 */
#include "AgentCore/PluginJsLoader.h"

#include "AgentCore/ScriptEnums.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/System/RuntimePaths.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/AgentCore/ManifestSigning.h"
#include "tests/support/GuiApplicationFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace {

using namespace Zorv;
using GuiUnits::GuiUnitsTree;

// A plug-in whose init and deinit append to the shared global "journal".
QByteArray PluginJsLoaderScript(QString const& name)
{
    // The scripts share one global scope, so "journal || []" creates the array in the first
    // plug-in and keeps it in later ones. For the name "A" the entries are "A init" and "A
    // deinit".
    return QString("var journal = journal || [];\n"
                   "var %1 = {\n"
                   "  init: function() { journal.push('%1 init'); },\n"
                   "  deinit: function() { journal.push('%1 deinit'); }\n"
                   "};\n")
        .arg(name)
        .toUtf8();
}

// The shared script host, security configuration and network access as the
// application registers them, a units tree, and the loader over them.
class PluginJsLoaderTest : private Testing::GuiApplicationScope, public Testing::ScriptingHostFixture
{
protected:
    PluginJsLoaderTest()
    {
        auto* registry = dynamic_cast<Plugin::InterfaceContainer*>(Plugin::InterfaceProvider::GetInstance());
        registry->AddInterface(&host_);
        registry->AddInterface("QNetworkAccessManager", static_cast<QNetworkAccessManager*>(&network_));
        GuiUnitsTree::CreateInstance();
        GuiUnitsTree::Root()["App"].AddChildUnit(new GuiUnits::GuiPropertiesUnit("Properties"));
        // Built last, so the interfaces and the tree are in place when the loader is created.
        loader_.reset(new PluginJsLoader(nullptr));
    }
    ~PluginJsLoaderTest() override
    {
        // The loader goes before the tree its plug-ins may use. One test deletes the tree itself,
        // hence the check before deleting it here.
        loader_.reset();
        if (GuiUnitsTree::GetInstance() != nullptr)
            GuiUnitsTree::DeleteInstance();
    }

    QString MakePlugin(QString const& folderName, QByteArray const& script)
    {
        QString const folder = System::RuntimePaths::GetRoot() + "/" + folderName;
        EXPECT_TRUE(Testing::WriteTestFile(folder + "/entry.js", script));
        return folder;
    }

    void EnableSecurity()
    {
        QFile file(VELANTA_TRUSTED_CERTIFICATE_FILE);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Held until the function returns, so the switch and both certificate settings change
        // under one lock, also when an assertion leaves early.
        System::CriticalSectionLock guard(security_);
        security_.SetSecurityEnabled(true);
        QList<QSslCertificate> const root = QSslCertificate::fromData(file.readAll());
        // An unreadable file gives an empty list, and first() below needs an element.
        ASSERT_EQ(root.size(), 1);
        security_.GetFileSystemConfiguration().SetCustomerCertificate(root.first());
        security_.GetFileSystemConfiguration().AddTrustedCertificates(root);
    }

    QStringList LoaderLines() const
    {
        QStringList lines;
        // Keeps the loading, refusal and success messages and drops the prefix: "PluginJsLoader:
        // Plugin A is loaded" gives "Plugin A is loaded". Other lines of the log are passed over.
        QRegularExpressionMatchIterator matches =
            QRegularExpression("PluginJsLoader: ((Loading|Cannot load) plugin [^\\n]*|Plugin [^\\n]*)")
                .globalMatch(log_.ReadAll());
        while (matches.hasNext())
            lines << matches.next().captured(1);
        return lines;
    }

    Testing::LogCapture log_;
    std::unique_ptr<PluginJsLoader> loader_;
};

TEST_F(PluginJsLoaderTest, LoadsGoodPluginsAndDeinitialisesThemInLoadOrder)
{
    loader_->initPlugin("A", MakePlugin("JsPlugins.A", PluginJsLoaderScript("A")));
    // No such folder is made. The loader passes over it without a log line, so "empty" is missing
    // from the expected lines.
    loader_->initPlugin("empty", System::RuntimePaths::GetRoot() + "/JsPlugins.empty");
    // This script runs but declares no object named NoObject, so there is nothing to start.
    loader_->initPlugin("NoObject", MakePlugin("JsPlugins.NoObject", "var journal = journal || [];"));
    // A plug-in whose init throws does not count as loaded; its deinit is not called at dispose,
    // or the journal would end up with an "x".
    loader_->initPlugin("Thrower", MakePlugin("JsPlugins.Thrower", "var Thrower = { init: function() { throw 1; },"
                                                                   " deinit: function() { journal.push('x'); } };"));
    // The name is no script identifier. The script is not even run, as the journal lacks its
    // entry.
    loader_->initPlugin("bad-name", MakePlugin("JsPlugins.bad-name", "journal.push('bad-name ran');"));
    // Comes after the failures to show that they do not stop later plug-ins.
    loader_->initPlugin("b", MakePlugin("JsPlugins.b", PluginJsLoaderScript("b")));
    loader_->dispose();

    EXPECT_EQ(Text("journal.join()"), "A init,b init,A deinit,b deinit");
    EXPECT_EQ(LoaderLines(), QStringList({"Loading plugin A...", "Plugin A is loaded", "Loading plugin NoObject...",
                                          "Cannot load plugin NoObject", "Loading plugin Thrower...",
                                          "Cannot load plugin Thrower", "Loading plugin bad-name...",
                                          "Cannot load plugin bad-name", "Loading plugin b...",
                                          "Plugin b is loaded"}));
}

TEST_F(PluginJsLoaderTest, PluginsSeeTheTreeAndDeinitAfterTheTreeIsGoneIsHarmless)
{
    // The deinit notes itself before it touches the tree, so the journal shows that it ran even if
    // the access then fails.
    QByteArray const script = "var journal = [];\n"
                              "var T = {\n"
                              "  init: function() { journal.push(typeof ApplicationTree.App.Properties); },\n"
                              "  deinit: function() { journal.push('deinit'); ApplicationTree.App.Properties; }\n"
                              "};\n";
    loader_->initPlugin("T", MakePlugin("JsPlugins.T", script));
    GuiUnitsTree::DeleteInstance();
    loader_->dispose();
    // The "function" entry shows that init found the Properties node: a missing one would have
    // given "undefined" or an exception.
    EXPECT_EQ(Text("journal.join()"), "function,deinit");
}

TEST_F(PluginJsLoaderTest, WithSecurityOnlySignedPluginsLoad)
{
    EnableSecurity();
    QString const signedFolder = MakePlugin("JsPlugins.Signed", PluginJsLoaderScript("Signed"));
    // Signed after entry.js is written, so that the signature matches the folder's final content.
    Testing::SignFolder(signedFolder);
    loader_->initPlugin("Signed", signedFolder);
    loader_->initPlugin("Unsigned", MakePlugin("JsPlugins.Unsigned", PluginJsLoaderScript("Unsigned")));
    // The unsigned script left no trace, so its init never ran.
    EXPECT_EQ(Text("journal.join()"), "Signed init");
    EXPECT_TRUE(LoaderLines().contains("Cannot load plugin Unsigned"));
}

TEST_F(PluginJsLoaderTest, PluginFoldersAreTheVisibleJsPluginsFoldersInNameOrder)
{
    QString const content = System::RuntimePaths::GetRoot() + "/Content.7";
    // mid(10) cuts the length of "JsPlugins.", so "jsplugins.A" declares an object A. The names it
    // yields for the hidden and the "Other" folder do not matter, as those are not listed.
    for (char const* folder : {"JsPlugins.b", "jsplugins.A", ".JsPlugins.hidden", "Other", "JsPlugins.bad-name"})
        MakePlugin(QString("Content.7/") + folder, PluginJsLoaderScript(QString(folder).mid(10)));
    // A plain file with a matching name must not be taken for a plug-in folder.
    ASSERT_TRUE(Testing::WriteTestFile(content + "/JsPlugins.file", "not a folder"));
    QStringList names;
    for (QString const& folder : PluginJsLoader::ListPluginFolders(content))
    {
        names << PluginJsLoader::GetPluginName(folder);
        loader_->initPlugin(names.last(), folder);
    }
    // The order ignores case: by character codes "JsPlugins.b" would come before "jsplugins.A".
    EXPECT_EQ(names, QStringList({"A", "b", "bad-name"}));
    // Three folders are listed but two scripts ran, because "bad-name" is refused at loading and
    // not at listing.
    EXPECT_EQ(Text("journal.length"), "2");
    EXPECT_EQ(LoaderLines().filter("Cannot load"), QStringList({"Cannot load plugin bad-name"}));
}

TEST_F(PluginJsLoaderTest, EnumerationsPassAsNumbers)
{
    QScriptEngine* engine = host_.getEngine();
    EXPECT_EQ(engine->toScriptValue(Network::STATE_Connected).toString(), "8");
    // A fraction is cut off, not rounded: 8.7 becomes 8, where rounding would give 9.
    EXPECT_EQ(qscriptvalue_cast<Network::STATE>(engine->evaluate("8.7")), Network::STATE_Connected);
    EXPECT_EQ(engine->toScriptValue(Network::NETWORK_TECHNOLOGIES(Network::NETWORK_TECHNOLOGY(3))).toString(), "3");
    // The lookup by name finds the type only if it was registered under this full spelling;
    // otherwise it gives the unknown type's id.
    EXPECT_EQ(QMetaType::type("Zorv::Network::Messages::USSD_STATUS"),
              qMetaTypeId<Network::Messages::USSD_STATUS>());
    EXPECT_EQ(qscriptvalue_cast<Localization::LANGUAGE>(engine->evaluate("1")), Localization::LANGUAGE_English);
}

} // namespace
