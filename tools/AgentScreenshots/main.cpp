// Draws the agent's windows in the states of its scenes, without a service or
// a modem: the real application object and skin, initialised but not started.
#include "Agent/ThreadsEndBeforeExit.h"
#include "AgentCore/AgentApplication.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tools/AgentScreenshots/ContactSheet.h"
#include "tools/AgentScreenshots/SceneRunner.h"
#include "Basis/System/HelpRequest.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Draws pictures of the agent's windows from the command line. main sorts the arguments into
// Options and Qt's own, sets the environment and makes the folders, then hands over to DrawScenes,
// which builds the application object, runs the scenes and, if asked, grabs the screen and has
// WriteSheets join the pictures. The environment has to be complete before DrawScenes, as the
// application object starts from it. The exit code is 2 for a command line that cannot be served,
// 1 for a failure later on and 0 otherwise.
char const* const Usage =
    "Usage: AgentScreenshots [--check] [--sheet PREFIX] [--grab-display FILE] FOLDER\n"
    "Runs the agent's application object with its skin (no service link) and writes one PNG per\n"
    "scene into FOLDER, each scene in English (NAME_en.png) and in Russian (NAME_ru.png):\n"
    "  Compact_VIEW, Detailed_VIEW       the compact and the detailed window in every view of their\n"
    "                                    view decision (Compact_Connected, Detailed_PasswordRequired ...)\n"
    "  Compact_PasswordRefused, Detailed_PasswordRefused   the PIN view after a refused PIN\n"
    "  PasswordProtectionModeForm_PHASE, PasswordChangeForm_PHASE, PasswordResetForm_PHASE\n"
    "                                    the PIN forms; PHASE: Empty, Tries (with the tries line), Error\n"
    "  ProfileEditable, ProfileReadOnly  the network profile form\n"
    "  SelectionReady, SelectionScanning, SelectionListFailed, SelectionFailed\n"
    "                                    the network selection form in its phases\n"
    "  Tab_SettingsRunning, Tab_SettingsStopped, Tab_AboutRunning, Tab_AboutStopped,\n"
    "  Tab_Network3g, Tab_NetworkLte, Tab_Statistics   the detailed window's tabs\n"
    "  Tab_NetworkWidest, Tab_NetworkTooltip   the network tab with the widest figures, and a\n"
    "                                    tooltip shown over its Wi-Fi network's cut name\n"
    "  Tab_StatisticsWidest              the statistics tab with the widest totals and captions\n"
    "  Summary_STATE                     the summary form of a diagnostic report; STATE: Collecting,\n"
    "                                    Sending, SendingFailed, SendingCanceled, Result\n"
    "  UpdateChecking, UpdateAvailable, UpdateDownloading, FirmwareUpdateAvailable, FirmwareDownloading,\n"
    "  FirmwareInstalling, FirmwareUpdateSucceeded   the update form in its views\n"
    "  Messages_MessagesTab, Messages_UssdDialogue   the messages tab filled and the USSD form\n"
    "  Messages_NewSms, Messages_OpenSms   the new-SMS window typed in and an incoming SMS opened\n"
    "FOLDER, FILE and PREFIX are taken against the caller's working folder.\n"
    "Without a display it draws offscreen; without VELANTA_ROOT it runs in a fresh /tmp/vr.* root. Qt's\n"
    "cache and data folders (XDG_CACHE_HOME, XDG_DATA_HOME) go to ROOT/user, never to the home folder,\n"
    "and so does its runtime folder (XDG_RUNTIME_DIR) when the caller has none.\n"
    "--grab-display also saves the whole screen into FILE at the end.\n"
    "--check also checks each grab: every text fits its widget at its font, no widget sticks out\n"
    "of its parent, and every text meets the WCAG 2.1 AA contrast on the pixels behind it; each\n"
    "fault is printed with the scene, the widget's name and the overflow or the ratio.\n"
    "--sheet also writes PREFIX_en.png and PREFIX_ru.png: every scene of the language, scaled\n"
    "and labelled with its name, for review.\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse ...) go to the application object.\n"
    "Exit code 1 when a scene names no unit, its window shows another view than expected or,\n"
    "with --check, a text fault is found.\n";

// Filled by main alone. The paths are absolute by then, and an empty displayFile or sheetPrefix
// means that output was not asked for.
struct Options
{
    QString folder;
    QString displayFile;
    // The start of two file names, not a file: WriteSheets adds _en.png and _ru.png.
    QString sheetPrefix;
    bool checkTexts = false;
};

// A path of the command line, taken against the caller's working folder: the
// agent's start changes to its installation folder. An empty one stays empty,
// none given, rather than the working folder itself.
QString FromCaller(char const* path)
{
    QString const given = QString::fromLocal8Bit(path);
    // Called from /work, "shots" becomes /work/shots; an absolute path keeps its place.
    return given.isEmpty() ? given : QDir::current().absoluteFilePath(given);
}

// The scenes' pictures of each language on one sheet.
bool WriteSheets(QString const& folder, QString const& prefix)
{
    for (char const* language : {"en", "ru"})
    {
        QList<Zorv::Tools::SheetPicture> pictures;
        for (Zorv::Tools::Scene const& scene : Zorv::Tools::AllScenes())
        {
            // The picture is read back from the folder, so the scenes must have been drawn before.
            // A file that cannot be read gives a null QImage under the scene's name, not an error
            // here.
            if (scene.name.endsWith(QString("_") + language))
                pictures << Zorv::Tools::SheetPicture{scene.name, QImage(QDir(folder).filePath(scene.name + ".png"))};
        }
        // Both values go in with one arg call, so a prefix that itself holds %2 is not filled in a
        // second time.
        QString const file = QString("%1_%2.png").arg(prefix, language);
        // The first sheet that cannot be saved ends the work: after a failed English one the
        // Russian one is not tried.
        if (!Zorv::Tools::ContactSheet(pictures).save(file, "PNG"))
        {
            std::fprintf(stderr, "AgentScreenshots: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// The agent lives only in here, so that its root can go afterwards. Its
// application object gets the program's name and Qt's options alone: the agent
// reads its switches from the rest.
int DrawScenes(std::vector<char*>& qtArguments, Options const& options)
{
    // Before the application object starts Qt's threads: the exit then waits
    // for the last steps of those Qt ends at the very end, as the agent's does.
    Zorv::ThreadsEndBeforeExit::Install();
    // The vector's last element is not counted as an argument. The count is a variable declared
    // before the application object and so outlives it, as Qt asks of the argc and argv given to
    // its application classes.
    int agentArgc = static_cast<int>(qtArguments.size()) - 1;
    Zorv::AgentApplication application(agentArgc, qtArguments.data(), false);
    if (!application.initialize(false, true))
    {
        std::fputs("AgentScreenshots: the agent cannot initialise (is libAgentSkin.so beside it?)\n", stderr);
        return 1;
    }
    // Without this event no view group is current and every window is empty.
    Zorv::GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
    Zorv::GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->SetProperty(
        "IsScreenshotting", true);
    Zorv::Tools::SceneRunner runner(application, options.folder, options.checkTexts);
    // Failures are gathered, not thrown: the screen grab and the sheets below still follow, and
    // the failures only turn the exit code into 1 at the end.
    QStringList const failures = runner.Run(Zorv::Tools::AllScenes());
    for (QString const& failure : failures)
        std::fprintf(stderr, "AgentScreenshots: %s\n", qPrintable(failure));
    // Grabbed after the last scene and while the application object still lives, so the file shows
    // what the run left on the screen.
    if (!options.displayFile.isEmpty())
    {
        // The offscreen platform's screen has no pixels of its own.
        QPixmap const screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (screen.isNull())
        {
            std::fprintf(stderr, "AgentScreenshots: there is no screen to grab on the %s platform\n",
                         qPrintable(QGuiApplication::platformName()));
            return 1;
        }
        if (!screen.save(options.displayFile, "PNG"))
        {
            std::fprintf(stderr, "AgentScreenshots: cannot write %s\n", qPrintable(options.displayFile));
            return 1;
        }
    }
    // Has to come after the runner, whose PNG files the sheets are made from.
    if (!options.sheetPrefix.isEmpty() && !WriteSheets(options.folder, options.sheetPrefix))
        return 1;
    std::printf("AgentScreenshots: %d pictures in %s\n", Zorv::Tools::AllScenes().size(), qPrintable(options.folder));
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequestAnywhere(argc, argv, Usage))
        return 0;
    std::vector<char*> qtArguments;
    // Comes before the check for unknown options, whose list does not name Qt's own, such as
    // -platform.
    Zorv::System::TakeQtGuiOptions(argc, argv, qtArguments);
    // The entries marked true are those whose value the loop below takes from the next argument. A
    // new switch needs an entry here and a branch there.
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--check"}, {"--grab-display", true}, {"--sheet", true}}))
        return 2;
    Options options;
    bool optionsEnded = false;
    // After a "--" everything counts as FOLDER, so a folder may be named like a switch: "--sheet
    // all -- --check" gives the prefix all and the folder --check. A second FOLDER is refused.
    for (int i = 1; i < argc; ++i)
    {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0)
            optionsEnded = true;
        else if (!optionsEnded && std::strcmp(argv[i], "--check") == 0)
            options.checkTexts = true;
        else if (!optionsEnded && std::strcmp(argv[i], "--grab-display") == 0 && i + 1 < argc)
            options.displayFile = FromCaller(argv[++i]);
        else if (!optionsEnded && std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc)
            options.sheetPrefix = FromCaller(argv[++i]);
        else if (options.folder.isEmpty())
            options.folder = FromCaller(argv[i]);
        else
        {
            Zorv::System::NameRefusedOption(argv[0], argv[i], "takes one FOLDER, not also");
            return 2;
        }
    }
    // An empty FOLDER argument ends here too, since FromCaller leaves it empty.
    if (options.folder.isEmpty())
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    // A variable that is set but empty counts as no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    {
        // Refused before any folder is made or the agent started, rather than after all scenes are
        // drawn.
        if (!options.displayFile.isEmpty())
        {
            std::fputs("AgentScreenshots: --grab-display: there is no screen to grab (neither DISPLAY nor "
                       "WAYLAND_DISPLAY is set)\n", stderr);
            return 2;
        }
        // Qt reads this when the application object is built; a -platform option still wins over
        // it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Stays empty when the caller gave a root, which is what keeps that root from being removed at
    // the end.
    QString ownRoot;
    if (qEnvironmentVariableIsEmpty("VELANTA_ROOT"))
    {
        // A writable array, not a pointer to a literal: mkdtemp puts the folder's real name over
        // the six X in place. The folder it makes is open to its owner only.
        char root[] = "/tmp/vr.XXXXXX";
        if (::mkdtemp(root) == nullptr)
        {
            std::perror("AgentScreenshots: mkdtemp");
            return 1;
        }
        qputenv("VELANTA_ROOT", root);
        ownRoot = QString::fromLocal8Bit(root);
    }
    // Qt's caches (the web view's, the media framework's) follow these, not the home folder.
    QString const userFolder = qEnvironmentVariable("VELANTA_ROOT") + "/user";
    // Replaces a value the caller may have set, unlike XDG_RUNTIME_DIR below.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(userFolder + "/cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(userFolder + "/data"));
    // A session's runtime folder stays (Wayland is found through it); else one
    // in the root, never Qt's fallback in the shared temporary folder.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    {
        QString const runtime = userFolder + "/runtime";
        // In a root given by the caller the folder may exist already: mkpath succeeds then too,
        // and the permissions are set anew. Owner-only access is what the XDG rules ask of a
        // runtime folder, and Qt checks for it.
        if (!QDir().mkpath(runtime) ||
            !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        {
            std::fprintf(stderr, "AgentScreenshots: cannot create %s\n", qPrintable(runtime));
            return 1;
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // Makes missing parent folders as well and accepts a folder that is already there.
    if (!QDir().mkpath(options.folder))
    {
        std::fprintf(stderr, "AgentScreenshots: cannot create %s\n", qPrintable(options.folder));
        return 1;
    }

    // The code is kept while the root is removed; whether the removal succeeds does not change it.
    int const code = DrawScenes(qtArguments, options);
    if (!ownRoot.isEmpty())
        QDir(ownRoot).removeRecursively();
    return code;
}
