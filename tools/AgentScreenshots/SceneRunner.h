#pragma once

#include "tools/AgentScreenshots/Scenes.h"

#include <QStringList>

namespace Zorv {

class AgentApplication;

namespace Tools {

// Plays scenes on an initialised agent and writes one PNG per scene.
class SceneRunner
{
public:
    SceneRunner(AgentApplication& application, QString const& folder);

    // The scenes that failed, each with its reason.
    QStringList Run(QList<Scene> const& scenes);

private:
    QString RunScene(Scene const& scene);
    // False when the step's unit or control is missing.
    static bool RunStep(SceneStep const& step, QString const& unitPath);

    AgentApplication& application_;
    QString folder_;
};

} // namespace Tools
} // namespace Zorv
