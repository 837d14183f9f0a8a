#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {

// The content items the programs read by a fixed id, the name of their folder
// in the content directory. The signature names no id, so an installer binds
// signed content to its id by the files the programs read from it.
struct ContentItems
{
    // The service's network data: its balance commands, with network names
    // and profiles beside them when the item has them.
    static char const* const NETWORK_CONFIG;
    static char const* const NETWORK_CONFIG_COMMANDS;
    // FixAssist's repair actions.
    static char const* const FIX_ASSIST_DATA;
    static char const* const FIX_ASSIST_ACTIONS;
    // The service's preferred Wi-Fi networks.
    static char const* const PREFERRED_WIFI_NETWORKS;
    static char const* const PREFERRED_WIFI_NETWORKS_LIST;

    // The files content of this id must carry; none for an id no program reads by name.
    static QStringList RequiredFiles(QString const& id);
};

} // namespace System
} // namespace Zorv
