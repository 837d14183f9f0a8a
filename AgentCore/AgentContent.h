#pragma once

#include <QString>

namespace Zorv {

// The agent's use of the shared content directory: the choice, and the mark
// "Agent_<pid>" in the directory's usage folder while the agent reads it.
class AgentContent
{
public:
    // Chooses the directory in the install location and marks it; returns its path.
    QString Prepare();
    // Deletes this process's mark.
    void Clean();

    QString const& GetUsageMark() const { return usageMark_; }

private:
    QString usageMark_;
};

} // namespace Zorv
