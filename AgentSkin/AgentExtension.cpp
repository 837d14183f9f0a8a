// The skin's part of the agent start. The web engine comes first: the skin's
// units may make web views as they are attached.
#include "AgentSkin/AgentSkinExports.h"

#include <QWebSettings>

void InitializeAgentExtension(QString const& storageFolder, bool developerExtras)
{
    // Offline storage, application cache and local storage under the agent's per-user folder.
    QWebSettings::enablePersistentStorage(storageFolder);
    if (developerExtras)
        QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, true);
}
