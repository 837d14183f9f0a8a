#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Update {
namespace Private {

// What a registry item may name, checked when a registry is loaded, so that
// the update server never decides where root writes nor where it downloads
// from: ids become folder names, the local part of a path is joined to a
// folder of the installation, a full remote URL is fetched as it stands.
class ItemPathRules
{
public:
    // A folder name holds at most this many bytes (NAME_MAX); a longer id
    // could never be installed.
    static constexpr int MAX_ID_LENGTH = 255;
    // An item's path (its local part and any remote location) holds at most
    // this many characters: far above any package's, within what a file below
    // the installation (PATH_MAX) and a URL may hold, and short enough for
    // the log lines that name it.
    static constexpr int MAX_PATH_LENGTH = 2048;
    // An item's local path and a content archive's entry nest at most this
    // many levels (non-empty '/' parts, the file's own name included): every
    // real item and content file lies a few folders deep, while making and
    // walking a path costs its every level, so that thousands of levels cost
    // the service minutes and the disk a folder per level.
    static constexpr int MAX_PATH_LEVELS = 32;

    // Letters, digits, ".", "_" and "-"; not "." or "..".
    static bool IsPlainId(QString const& id);
    // Relative, no "." or ".." part, and not the base itself.
    static bool IsLocalPartBelowBase(QString const& local);
    // https on one of the hosts (compared ignoring case).
    static bool IsRemoteUrlAllowed(QString const& url, QStringList const& hosts);
    // The update server's host and those of the setting "UpdateDownloadHosts"
    // (separated by commas or blanks).
    static QStringList GetUpdateHosts();

    // Empty when the id and the path keep the rules, otherwise why not.
    static QString FindFault(QString const& id, QString const& path, QStringList const& hosts);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
