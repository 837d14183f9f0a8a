// Draws the agent's windows in the states of its scenes, without a service or
// a modem: the real application object and skin, initialised but not started.
#include "AgentCore/AgentApplication.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tools/AgentScreenshots/SceneRunner.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char const* const Usage =
    "Usage: AgentScreenshots [--grab-display FILE] FOLDER\n"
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
    "Without a display it draws offscreen; without VELANTA_ROOT it runs in a fresh /tmp/vr.* root.\n"
    "--grab-display also saves the whole screen into FILE at the end.\n"
    "Exit code 1 when a scene names no unit or its window shows another view than expected.\n";

// The agent lives only in here, so that its root can go afterwards.
int DrawScenes(char** argv, QString const& folder, QString const& displayFile)
{
    // Only the program's own name: the agent reads its switches from the rest.
    int agentArgc = 1;
    Zorv::AgentApplication application(agentArgc, argv, false);
    if (!application.initialize(false, true))
    {
        std::fputs("AgentScreenshots: the agent cannot initialise (is libAgentSkin.so beside it?)\n", stderr);
        return 1;
    }
    // Without this event no view group is current and every window is empty.
    Zorv::GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
    Zorv::GuiUnits::GuiUnitsTree::Root()["App.Properties"].GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()->SetProperty(
        "IsScreenshotting", true);
    Zorv::Tools::SceneRunner runner(application, folder);
    QStringList const failures = runner.Run(Zorv::Tools::AllScenes());
    for (QString const& failure : failures)
        std::fprintf(stderr, "AgentScreenshots: %s\n", qPrintable(failure));
    if (!displayFile.isEmpty() && !QGuiApplication::primaryScreen()->grabWindow(0).save(displayFile, "PNG"))
    {
        std::fprintf(stderr, "AgentScreenshots: cannot write %s\n", qPrintable(displayFile));
        return 1;
    }
    std::printf("AgentScreenshots: %d scenes in %s\n", Zorv::Tools::AllScenes().size(), qPrintable(folder));
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QString folder;
    QString displayFile;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--grab-display") == 0 && i + 1 < argc)
            displayFile = QString::fromLocal8Bit(argv[++i]);
        else if (folder.isEmpty())
            folder = QString::fromLocal8Bit(argv[i]);
    }
    if (folder.isEmpty())
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString ownRoot;
    if (qEnvironmentVariableIsEmpty("VELANTA_ROOT"))
    {
        char root[] = "/tmp/vr.XXXXXX";
        if (::mkdtemp(root) == nullptr)
        {
            std::perror("AgentScreenshots: mkdtemp");
            return 1;
        }
        qputenv("VELANTA_ROOT", root);
        ownRoot = QString::fromLocal8Bit(root);
    }
    if (!QDir().mkpath(folder))
    {
        std::fprintf(stderr, "AgentScreenshots: cannot create %s\n", qPrintable(folder));
        return 1;
    }

    int const code = DrawScenes(argv, folder, displayFile);
    if (!ownRoot.isEmpty())
        QDir(ownRoot).removeRecursively();
    return code;
}
