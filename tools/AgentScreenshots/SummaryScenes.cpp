// The summary form in each state a diagnostic report takes it through, driven
// by the generator's events as a run fires them.
#include "tools/AgentScreenshots/Scenes.h"

namespace Zorv {
namespace Tools {

// Turns a table of five rows into scenes for one language; nothing is fired here, the steps are
// only data for whoever runs them. Each row repeats its run from SummaryCollectingStarted on, so a
// scene does not rely on the one before it having left the form in the right state.
QList<Scene> SummaryScenes(Localization::LANGUAGE language)
{
    int const diagnosticReport = 1;
    // The extra arguments follow the two fixed ones: SummarySendingCompleted gets false, 1 and
    // "12345".
    auto const event = [&](char const* name, QList<QVariant> extra = {}) {
        return SceneStep{SceneStep::FireEvent, QString("App.Events.") + name,
                         QList<QVariant>{false, diagnosticReport} + extra};
    };
    SceneStep const stillAnimation{SceneStep::SetAppProperty, "IsScreenshotting", {true}};
    SceneStep const collecting = event("SummaryCollectingStarted");
    SceneStep const sending = event("SummarySendingStarted");
    struct
    {
        char const* name;
        QList<SceneStep> steps;
        char const* view;
    } const rows[] = {
        {"Collecting", {collecting}, "ProgressView"},
        {"Sending", {collecting, sending}, "ProgressView"},
        {"SendingFailed", {collecting, sending, event("SummarySendingFailed")}, "InformationalView"},
        {"SendingCanceled",
         {collecting, sending, {SceneStep::RunUnit, "App.SummaryForm.Actions.SetSendingCanceledState", {}}},
         "InformationalView"},
        {"Result", {collecting, sending, event("SummarySendingCompleted", {QStringLiteral("12345")})}, "ResultView"},
    };
    QList<Scene> scenes;
    for (auto const& row : rows)
    {
        Scene scene;
        // WriteSheets picks pictures by this ending, _en or _ru; English gives Summary_Sending_en.
        scene.name = QString("Summary_%1_%2").arg(row.name, language == Localization::LANGUAGE_English ? "en" : "ru");
        scene.language = language;
        // The property goes first, so that it is set before an event brings up the progress view.
        scene.steps = QList<SceneStep>{stillAnimation} + row.steps;
        scene.unitPath = "App.SummaryForm";
        scene.expectedProperty = "CurrentView";
        scene.expectedValue = row.view;
        scenes << scene;
    }
    return scenes;
}

} // namespace Tools
} // namespace Zorv
