/*
 * Keeps the small state machine that decides which URL and interval the next base-station status
 * request uses. Success and failure both lead back to the stored server URL and interval, while an
 * authorization answer puts a separate pair in front of them. The getters choose by state, so the
 * outcome of a request has to be reported through its Process method before they are read again.
 * Changed stored values are written through to the service settings, from which Reset reads them
 * back.
 */
#include "Service/Facilities/Private/BaseStationStatusRequestHandler.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Service/ServerConfiguration.h"
#include "Service/ServiceSettings.h"

namespace Zorv {
namespace Facilities {
namespace Private {

namespace {

// The server's status code for "service unavailable": no more requests until the next connection.
int const ServiceUnavailable = 503;

} // namespace

BaseStationStatusRequestHandler::BaseStationStatusRequestHandler()
    : state_(STATE_Normal), updateInterval_(DEFAULT_UPDATE_INTERVAL), authorizationInterval_(0), failCount_(0),
      requestsEnabled_(true)
{
    ReadSettings();
}

void BaseStationStatusRequestHandler::ReadSettings()
{
    updateInterval_ = static_cast<int>(ServiceSettings::GetNetworkStatusServerUpdateInterval());
    serverUrl_ = ServiceSettings::GetNetworkStatusServerUrl();
    // A configured URL takes precedence; the default fills in only where the server is supported,
    // otherwise the URL stays empty.
    if (serverUrl_.isEmpty() && ServerConfiguration::IsNetworkStatusServerSupported())
        serverUrl_ = ServerConfiguration::GetDefaultNetworkStatusServerUrl();
}

QString BaseStationStatusRequestHandler::GetServerUrl() const
{
    switch (state_)
    {
    case STATE_Normal:
    case STATE_AfterFailure:
        return serverUrl_;
    case STATE_WaitingForAuthorization:
        return authorizationUrl_;
    default:
        UNEXPECTED_SWITCH_VALUE(state_);
    }
}

int BaseStationStatusRequestHandler::GetUpdateInterval() const
{
    switch (state_)
    {
    case STATE_Normal:
    case STATE_AfterFailure:
        return updateInterval_;
    case STATE_WaitingForAuthorization:
        return authorizationInterval_;
    default:
        UNEXPECTED_SWITCH_VALUE(state_);
    }
}

void BaseStationStatusRequestHandler::ProcessSuccess(int interval, QString const& url)
{
    failCount_ = 0;
    if (interval != -1)
        SaveUpdateInterval(interval);
    // The URL that answered becomes the stored one, so after a redirect later requests start at
    // the target.
    SaveServerUrl(url);
    state_ = STATE_Normal;
}

void BaseStationStatusRequestHandler::ProcessError(int statusCode)
{
    if (statusCode == ServiceUnavailable)
        requestsEnabled_ = false;
    ++failCount_;
    LOG_INFO("BaseStationStatusRequestHandler: Base station status request failed. Number of fails = "
             << failCount_ << ", HTTP updates enabled = " << (requestsEnabled_ ? "True" : "False"));
    // The third failure in a row restores the defaults and counting starts again at 0. A 503
    // counts as well, but the fallback does not lift the ban it set; Reset does.
    if (failCount_ >= FAILS_BEFORE_FALLBACK)
    {
        failCount_ = 0;
        QString const defaultUrl = ServerConfiguration::GetDefaultNetworkStatusServerUrl();
        LOG_INFO("BaseStationStatusRequestHandler: Switching to default update base station settings: Url = "
                 << defaultUrl << ", update_interval = " << DEFAULT_UPDATE_INTERVAL << " sec");
        SaveServerUrl(defaultUrl);
        SaveUpdateInterval(DEFAULT_UPDATE_INTERVAL);
    }
    state_ = STATE_AfterFailure;
}

void BaseStationStatusRequestHandler::ProcessAuthorization(QString const& url, int interval)
{
    // This pair stays in memory only: the next success, failure or Reset makes the getters return
    // the stored server again.
    authorizationUrl_ = url;
    authorizationInterval_ = interval;
    state_ = STATE_WaitingForAuthorization;
}

void BaseStationStatusRequestHandler::SaveUpdateInterval(int interval)
{
    if (interval == updateInterval_)
        return;
    updateInterval_ = interval;
    ServiceSettings::SetNetworkStatusServerUpdateInterval(static_cast<uint32_t>(interval));
}

void BaseStationStatusRequestHandler::SaveServerUrl(QString const& url)
{
    if (url == serverUrl_)
        return;
    serverUrl_ = url;
    ServiceSettings::SetNetworkStatusServerUrl(url);
}

void BaseStationStatusRequestHandler::Reset()
{
    ReadSettings();
    requestsEnabled_ = true;
    failCount_ = 0;
    state_ = STATE_Normal;
}

} // namespace Private
} // namespace Facilities
} // namespace Zorv
