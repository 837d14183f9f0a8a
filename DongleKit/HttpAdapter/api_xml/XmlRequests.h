#pragma once

#include "DongleKit/HttpAdapter/api_xml/XmlRecords.h"

#include <string>
#include <vector>

// One function per operation of the XML client API: build the request, post
// it, read the reply. Each returns 9999 when the post fails (the records are
// then untouched), else the reply's result (0 success).
namespace DongleKit {
namespace ApiXml {

enum class Store
{
    Device,
    Sim
};

enum class Folder
{
    Inbox,
    Sent,
    Drafts
};

int SearchAvailableNetworks();
int ListAvailableNetworks(std::vector<NetworkEntry>& networks);
int RequestCurrentNetwork(CurrentNetwork& network);
int SelectNetwork(int networkId);
int GetPolling(PollingInfo& polling);
int UpdateProfile(Profile const& profile);
int GetSimStatus(SimInfo& sim);
int EnterPin(std::string const& pin);
int EnterPuk(std::string const& puk, std::string const& newPin);
int ChangePin(std::string const& newPin, std::string const& currentPin);
int ChangePinProtection(bool enable, std::string const& pin);
int RequestSmsPage(Store store, Folder folder, std::vector<SmsMessage>& messages);
int DeleteSms(Store store, std::vector<long> const& indexes);
int SendSms(std::string const& text, std::vector<std::string> const& phones, std::string const& date);
int MarkSmsAsRead(std::vector<long> const& indexes);
// The command, then (when the modem took it) the answer.
int SendUssd(std::string const& command, UssdResult& result);
int GetDeviceInfo(DeviceInfo& device);
int SetDeviceProperties(DeviceUpdate const& update);
int Connect();
int Disconnect();

// The request documents, for the tests: what the functions above post.
std::string DeleteSmsRequest(Store store, std::vector<long> const& indexes);
std::string MarkSmsAsReadRequest(std::vector<long> const& indexes);
std::string SendSmsRequest(std::string const& text, std::vector<std::string> const& phones, std::string const& date);
std::string ProfileRequest(Profile const& profile);
std::string DeviceUpdateRequest(DeviceUpdate const& update);

} // namespace ApiXml
} // namespace DongleKit
