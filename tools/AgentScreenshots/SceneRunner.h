#pragma once

#include "tools/AgentScreenshots/Scenes.h"
#include "tools/ToolSupport/TooltipCheck.h"

#include <QStringList>

namespace Zorv {

class AgentApplication;

namespace Tools {

// Plays scenes on an initialised agent and writes one PNG per scene.
class SceneRunner
{
public:
    // With checkTexts, each grab is also checked for texts that do not fit or
    // stand out too little (tools/ToolSupport/WindowTextCheck), and each widget
    // for a tooltip drawn in its style sheet's look (TooltipCheck).
    SceneRunner(AgentApplication& application, QString const& folder, bool checkTexts);

    // The scenes that failed, each with its reason.
    QStringList Run(QList<Scene> const& scenes);

private:
    QStringList RunScene(Scene const& scene);
    // False when the step's unit or control is missing.
    static bool RunStep(SceneStep const& step, QString const& unitPath);

    AgentApplication& application_;
    QString folder_;
    bool checkTexts_;
    TooltipCheck tooltips_;
};

} // namespace Tools
} // namespace Zorv
