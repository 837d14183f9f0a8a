// The skin's part of the agent start: the web engine, then the skin's units,
// attached in a fixed order because each unit's Init runs as it is attached.
#include "AgentSkin/AgentSkinExports.h"

#include <QWebSettings>

void InitializeAgentExtension(QString const& storageFolder, bool developerExtras)
{
    // Offline storage, application cache and local storage under the agent's per-user folder.
    QWebSettings::enablePersistentStorage(storageFolder);
    if (developerExtras)
        QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
}
