/*
 * Refreshes the signal quality and strength thresholds of the current main device's model from an
 * HTTPS server. Update starts a thread that finds the model, downloads a short text reply and
 * hands it to ProcessReply, which writes changed numbers to the service settings.
 * GetSignalThresholds reads the same settings, so both sides must build the key with ThresholdKey.
 * A failed or refused download leaves the stored values in force.
 */
#include "Service/Facilities/SignalThresholdManager.h"

#include "Basis/System/HttpException.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/StringUtils.h"
#include "Basis/System/ThreadName.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServerConfiguration.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

#include <QStringList>

namespace Zorv {
namespace Facilities {

using Network::DeviceModelHelper;

namespace {

// The reply is a status line and two "NAME=value" lines; a few KiB allow for
// comments and repeats, anything longer is no thresholds reply.
long long const MaxThresholdsReplyBytes = 16 * 1024;

// Vendor and model name joined without a separator; changing this form would cut the link to
// thresholds already stored.
QString ThresholdKey(Network::DEVICE_MODEL model)
{
    return DeviceModelHelper::GetThresholdVendorName(model) + DeviceModelHelper::GetThresholdModelName(model);
}

// One "NAME=value" line: false, with a WARN line, when its value is no integer.
bool ReadThreshold(QString const& line, QString const& name, int32_t& value)
{
    if (!line.startsWith(name + "="))
        return false;
    bool ok = false;
    value = line.mid(line.indexOf('=') + 1).toInt(&ok, 10);
    if (!ok)
        LOG_WARN("SignalThresholdManager: Ignored a threshold that is not an integer: " << line);
    return ok;
}

} // namespace

Network::SignalThresholds SignalThresholdManager::GetSignalThresholds(Network::DEVICE_MODEL model) const
{
    QString const key = ThresholdKey(model);
    int32_t const quality = ServiceSettings::GetSignalQualityThreshold(key);
    return Network::SignalThresholds(ServiceSettings::GetSignalStrengthThreshold(key), quality);
}

void SignalThresholdManager::Update()
{
    // The typed member pointer selects the overload without arguments; the bare name would be
    // ambiguous between the two.
    void (SignalThresholdManager::*download)() = &SignalThresholdManager::DownloadSignalThresholds;
    downloads_.Start(System::Delegate<void()>(this, download));
}

void SignalThresholdManager::DownloadSignalThresholds()
{
    char const* const name = "SignalThresholdManager::DownloadSignalThresholds()";
    System::ThreadName::SetCurrent(name);
    LOG_INFO(name);
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    // Either pointer can be null, when there is no device manager or no main device; the download
    // is then skipped without an error.
    Network::Device* const device = devices ? devices->GetCurrentMainDevice() : nullptr;
    if (device != nullptr && device->IsThresholdLimitationSupported())
        DownloadSignalThresholds(device->GetDeviceInfo().deviceModel);
}

void SignalThresholdManager::DownloadSignalThresholds(Network::DEVICE_MODEL model)
{
    QString const serverUrl = ServerConfiguration::GetThresholdServerUrl();
    // Checked before the request, so nothing is sent to a plain http address.
    if (!System::HttpUtils::IsHttpsUrl(serverUrl))
    {
        LOG_ERROR("SignalThresholdManager: Refused a threshold server address that is not https: " << serverUrl);
        return;
    }
    QString reply;
    try
    {
        // The server address is joined directly to "thresholds/", so it has to bring its own
        // trailing slash. Passing all three values in one arg call keeps a percent sign in one of
        // them from being taken as a placeholder.
        reply = System::HttpUtils::DownloadToString(QString("%0thresholds/?vendorName=%1&modelName=%2")
                                                        .arg(serverUrl, DeviceModelHelper::GetThresholdVendorName(model),
                                                             DeviceModelHelper::GetThresholdModelName(model)),
                                                    System::HttpTimeouts::Default,
                                                    System::HttpLimits::Text(MaxThresholdsReplyBytes));
    }
    catch (System::HttpTooLargeException const& tooLarge)
    {
        LOG_WARN("SignalThresholdManager: Refused the thresholds reply of " << serverUrl << ": "
                                                                              << tooLarge.GetMessage());
        return;
    }
    catch (...)
    {
        // No answer: the thresholds stay as they are.
        return;
    }
    // The service may have begun to stop during the download, so this is asked afterwards, before
    // settings are written.
    if (ServiceFacade::IsStopping())
    {
        LOG_INFO("SignalThresholdManager: Signal thresholds check cancelled: service is stopping");
        return;
    }
    ProcessReply(reply, ThresholdKey(model));
}

void SignalThresholdManager::ProcessReply(QString const& reply, QString const& key)
{
    QStringList const lines = System::StringUtils::SplitLines(reply, Qt::SkipEmptyParts);
    // The first line that is not empty must start with "OK"; otherwise the whole reply is dropped,
    // even if threshold lines follow.
    if (lines.isEmpty() || !lines.first().startsWith("OK"))
        return;
    // The status line passes through the loop too but matches neither name. A reply may carry just
    // one threshold; the other then keeps its stored value, as does one whose number cannot be
    // read.
    for (QString const& line : lines)
    {
        int32_t value = 0;
        // Compared with what is stored now, so the last of repeated lines wins.
        if (ReadThreshold(line, "SIGNAL_QUALITY", value) && value != ServiceSettings::GetSignalQualityThreshold(key))
        {
            LOG_INFO("SignalThresholdManager: Updating Signal Quality Threshold to " << value);
            ServiceSettings::SetSignalQualityThreshold(value, key);
        }
        if (ReadThreshold(line, "SIGNAL_STRENGTH", value) && value != ServiceSettings::GetSignalStrengthThreshold(key))
        {
            LOG_INFO("SignalThresholdManager: Updating Signal Strength Threshold to " << value);
            ServiceSettings::SetSignalStrengthThreshold(value, key);
        }
    }
}

} // namespace Facilities
} // namespace Zorv
