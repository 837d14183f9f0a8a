#pragma once

#include <QString>

namespace Zorv {
namespace Facilities {
namespace Private {

// Which network-status server and update interval the base-station status
// manager uses, whether it may ask at all, and the fallback to the defaults
// after repeated failures. No lock of its own: the manager's lock guards it.
class BaseStationStatusRequestHandler
{
public:
    // Seconds a status stays fresh when the server names no interval.
    static int const DEFAULT_UPDATE_INTERVAL = 300;
    // Failed requests in a row before the default server settings come back.
    static int const FAILS_BEFORE_FALLBACK = 3;

    BaseStationStatusRequestHandler();

    QString GetServerUrl() const;
    int GetUpdateInterval() const;
    bool IsRequestsEnabled() const { return requestsEnabled_; }

    // interval -1: the reply named none. url: where the request went, redirects included.
    void ProcessSuccess(int interval, QString const& url);
    void ProcessError(int statusCode);
    void ProcessAuthorization(QString const& url, int interval);
    void SaveUpdateInterval(int interval);
    void SaveServerUrl(QString const& url);
    void Reset();

private:
    enum STATE
    {
        STATE_Normal = 0,
        STATE_AfterFailure = 1,
        STATE_WaitingForAuthorization = 2
    };

    void ReadSettings();

    int state_;
    QString serverUrl_;
    int updateInterval_;
    QString authorizationUrl_;
    int authorizationInterval_;
    int failCount_;
    bool requestsEnabled_;
};

} // namespace Private
} // namespace Facilities
} // namespace Zorv
