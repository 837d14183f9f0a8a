// A vendor library of the WiMAX Common API playing one Beceem card, for the
// WiMAX devices' tests: the 22 Common API entry points, the 7 Beceem
// extensions (one left out when FAKE_WIMAX_WITHOUT_SEND_MESSAGE is set), and
// controls for the test. It works on the records' byte offsets, not on the
// devices' own declarations, so the two cannot share a layout mistake.
// Notices and chipset answers come from threads of the library's own.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using InsertRemoveCallback = void (*)(void* id, int8_t presence);
using ConnectCallback = void (*)(void* id, int response);
using StatusCallback = void (*)(void* id, int status, int reason, int progress);
using PowerCallback = void (*)(void* id, int state);
using SearchCallback = void (*)(void* id, void* list, uint32_t listSize, uint32_t progress);
using ProprietaryCallback = void (*)(void* context, void const* message, uint32_t length);

constexpr int SUCCESS = 1;
constexpr int BUFFER_SIZE_TOO_SMALL = 3;
constexpr int DEVICE_ID_SIZE = 36;
constexpr int LISTED_DEVICE_SIZE = 528;
constexpr int LINK_STATUS_SIZE = 28;
constexpr int NSP_NAME_UNITS = 258;

std::mutex lock;
std::condition_variable journalGrew;
std::map<std::string, std::deque<int>> queuedResults;
std::map<std::string, int> results;
std::map<std::string, int> calls;
std::map<std::string, int> lastDeviceIndex;
std::vector<unsigned char> cards;
int deviceStatus = 4;
int connectionProgress = 7;
int lastPowerState = -1;
std::u16string lastNspName;
unsigned char linkStatus[LINK_STATUS_SIZE];
uint64_t receivedBytes = 0;
uint64_t sentBytes = 0;
std::u16string connectedNspName;
uint32_t connectedNspId = 0;
double connectionTime = 0;
int searchRssiThreshold = 0;
int searchCinrThreshold = 0;
std::vector<unsigned char> deviceInfoAnswer;
bool answerCounters = false;
uint64_t counterValues[2];
std::vector<std::string> journal;
// A held connect waits inside the library until released.
std::condition_variable connectChanged;
bool connectHeld = false;
bool connectEntered = false;

InsertRemoveCallback insertRemove = nullptr;
ConnectCallback connect = nullptr;
StatusCallback status = nullptr;
PowerCallback power = nullptr;
SearchCallback search = nullptr;
// The length the callback states, when not the message's own (0).
uint32_t statedLength = 0;
ProprietaryCallback proprietary = nullptr;
void* proprietaryContext = nullptr;

// Counts the call and gives its result: a queued one first, else the set one, else success.
int Call(char const* name, void const* id = nullptr)
{
    std::lock_guard<std::mutex> guard(lock);
    ++calls[name];
    if (id != nullptr)
        lastDeviceIndex[name] = static_cast<unsigned char const*>(id)[8];
    std::deque<int>& queued = queuedResults[name];
    if (!queued.empty())
    {
        int const result = queued.front();
        queued.pop_front();
        return result;
    }
    auto const set = results.find(name);
    return set == results.end() ? SUCCESS : set->second;
}

template <typename T>
T Read(void const* record, int offset)
{
    T value;
    std::memcpy(&value, static_cast<unsigned char const*>(record) + offset, sizeof value);
    return value;
}

template <typename T>
void Write(void* record, int offset, T value)
{
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

std::vector<unsigned char> MakeId(unsigned char deviceIndex)
{
    std::vector<unsigned char> id(DEVICE_ID_SIZE, 0);
    Write<uint32_t>(id.data(), 0, DEVICE_ID_SIZE);
    id[8] = deviceIndex;
    id[9] = 1;
    return id;
}

template <typename Callback>
Callback Registered(Callback const& callback)
{
    std::lock_guard<std::mutex> guard(lock);
    return callback;
}

// Runs the call on a new thread of the library and waits for it.
template <typename Function>
void OnLibraryThread(Function const& function)
{
    std::thread(function).join();
}

void Answer(std::vector<unsigned char> const& message)
{
    ProprietaryCallback function;
    void* context;
    uint32_t length;
    {
        std::lock_guard<std::mutex> guard(lock);
        function = proprietary;
        context = proprietaryContext;
        length = statedLength != 0 ? statedLength : static_cast<uint32_t>(message.size());
    }
    if (function != nullptr)
        OnLibraryThread([&]() { function(context, message.data(), length); });
}

// What the chipset is sent arrives only through the proprietary message entry point.
#ifndef FAKE_WIMAX_WITHOUT_SEND_MESSAGE
void Record(std::string const& line)
{
    std::lock_guard<std::mutex> guard(lock);
    journal.push_back(line);
    journalGrew.notify_all();
}

// The LED configuration the chipset expects for a mode.
std::vector<unsigned char> LedConfiguration(bool on)
{
    std::vector<unsigned char> message(24, 0);
    message[0] = 22;
    message[2] = 3;
    unsigned char const tail[12] = {0x81,
                                     static_cast<unsigned char>(on ? 4 : 0),
                                     static_cast<unsigned char>(on ? 2 : 0),
                                     static_cast<unsigned char>(on ? 0x7F : 0x82),
                                     0,
                                     0,
                                     static_cast<unsigned char>(on ? 0x7F : 0x83),
                                     0,
                                     0,
                                     static_cast<unsigned char>(on ? 0x7F : 0x84),
                                     0,
                                     0};
    std::memcpy(message.data() + 12, tail, sizeof tail);
    return message;
}

// The journal line of a message sent to the chipset, and its answer when the card gives one.
void Receive(unsigned char const* bytes, uint32_t length)
{
    std::vector<unsigned char> const message(bytes, bytes + length);
    uint16_t const type = length >= 4 ? Read<uint16_t>(bytes, 0) : 0;
    uint16_t const subtype = length >= 4 ? Read<uint16_t>(bytes, 2) : 0;
    if (type == 7 && subtype == 1 && length == 4)
    {
        Record("deviceinfo");
        std::vector<unsigned char> answer;
        {
            std::lock_guard<std::mutex> guard(lock);
            answer = deviceInfoAnswer;
        }
        if (!answer.empty())
            Answer(answer);
    }
    else if (type == 22 && subtype == 1 && length == 12)
    {
        Record("gpio " + std::to_string(Read<uint32_t>(bytes, 4)) + " " + std::to_string(Read<uint32_t>(bytes, 8)));
    }
    else if (type == 22 && subtype == 3 && message == LedConfiguration(true))
    {
        Record("led on");
    }
    else if (type == 22 && subtype == 3 && message == LedConfiguration(false))
    {
        Record("led off");
    }
    else if (type == 24 && subtype == 2 && length == 62)
    {
        uint64_t const counter = Read<uint64_t>(bytes, 4);
        Record("counter " + std::to_string(counter));
        bool answering;
        uint64_t value;
        {
            std::lock_guard<std::mutex> guard(lock);
            answering = answerCounters && (counter == 1670 || counter == 1669);
            value = counterValues[counter == 1670 ? 0 : 1];
        }
        if (answering)
        {
            std::vector<unsigned char> answer(62, 0);
            answer[0] = 24;
            answer[2] = 2;
            Write<uint64_t>(answer.data(), 4, counter);
            Write<uint64_t>(answer.data(), 54, value);
            Answer(answer);
        }
    }
    else if (type == 29 && subtype == 1 && length == 13 && bytes[4] == 0x10 && Read<uint64_t>(bytes, 5) == 1)
    {
        Record("options split-eap");
    }
    else
    {
        Record("unknown " + std::to_string(type) + " " + std::to_string(subtype) + " " + std::to_string(length));
    }
}
#endif

} // namespace

extern "C" {

// Common API

int WiMaxAPIOpen(void* id)
{
    return Call("WiMaxAPIOpen", id);
}

int WiMaxAPIClose(void* id)
{
    return Call("WiMaxAPIClose", id);
}

int GetListDevice(void*, unsigned char* list, uint32_t* count)
{
    int const result = Call("GetListDevice");
    std::lock_guard<std::mutex> guard(lock);
    uint32_t const listed = static_cast<uint32_t>(cards.size());
    if (result == BUFFER_SIZE_TOO_SMALL || (result == SUCCESS && listed > *count))
    {
        *count = listed;
        return BUFFER_SIZE_TOO_SMALL;
    }
    if (result != SUCCESS)
        return result;
    for (uint32_t i = 0; i < listed; ++i)
        list[i * LISTED_DEVICE_SIZE + 8] = cards[i];
    *count = listed;
    return result;
}

int WiMaxDeviceOpen(void* id)
{
    return Call("WiMaxDeviceOpen", id);
}

int WiMaxDeviceClose(void* id)
{
    return Call("WiMaxDeviceClose", id);
}

int GetNetworkList(void* id, void*, uint32_t*)
{
    return Call("GetNetworkList", id);
}

int CmdConnectToNetwork(void* id, char16_t const* nspName, uint32_t, char16_t const* password)
{
    int const result = Call("CmdConnectToNetwork", id);
    std::unique_lock<std::mutex> guard(lock);
    lastNspName = nspName;
    if (password[0] != 0)
        lastNspName += u" with a password";
    connectEntered = true;
    connectChanged.notify_all();
    connectChanged.wait(guard, []() { return !connectHeld; });
    return result;
}

int CmdDisconnectFromNetwork(void* id)
{
    return Call("CmdDisconnectFromNetwork", id);
}

int GetDeviceStatus(void* id, int* deviceStatusOut, int* progressOut)
{
    int const result = Call("GetDeviceStatus", id);
    std::lock_guard<std::mutex> guard(lock);
    *deviceStatusOut = deviceStatus;
    *progressOut = connectionProgress;
    return result;
}

int GetDeviceInformation(void* id, void*)
{
    return Call("GetDeviceInformation", id);
}

int CmdControlPowerManagement(void* id, int state)
{
    int const result = Call("CmdControlPowerManagement", id);
    std::lock_guard<std::mutex> guard(lock);
    lastPowerState = state;
    return result;
}

int GetLinkStatus(void* id, unsigned char* record)
{
    int const result = Call("GetLinkStatus", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS && Read<uint32_t>(record, 0) == LINK_STATUS_SIZE)
        std::memcpy(record + 4, linkStatus + 4, LINK_STATUS_SIZE - 4);
    return result;
}

int GetStatistics(void* id, unsigned char* record)
{
    int const result = Call("GetStatistics", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS && Read<uint32_t>(record, 0) == 40)
    {
        Write<uint64_t>(record, 8, receivedBytes);
        Write<uint64_t>(record, 16, sentBytes);
    }
    return result;
}

int GetConnectedNSP(void* id, unsigned char* record)
{
    int const result = Call("GetConnectedNSP", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS && Read<uint32_t>(record, 0) == 540)
    {
        // Without a terminator when the name fills its field.
        std::memcpy(record + 8, connectedNspName.data(),
                    std::min<size_t>(connectedNspName.size(), NSP_NAME_UNITS) * sizeof(char16_t));
        Write<uint32_t>(record, 524, connectedNspId);
    }
    return result;
}

int SubscribeDeviceInsertRemove(void* id, InsertRemoveCallback callback)
{
    int const result = Call("SubscribeDeviceInsertRemove", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS)
        insertRemove = callback;
    return result;
}

int UnsubscribeDeviceInsertRemove(void* id)
{
    int const result = Call("UnsubscribeDeviceInsertRemove", id);
    std::lock_guard<std::mutex> guard(lock);
    insertRemove = nullptr;
    return result;
}

int SubscribeControlPowerManagement(void* id, PowerCallback callback)
{
    int const result = Call("SubscribeControlPowerManagement", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS)
        power = callback;
    return result;
}

int UnsubscribeControlPowerManagement(void* id)
{
    int const result = Call("UnsubscribeControlPowerManagement", id);
    std::lock_guard<std::mutex> guard(lock);
    power = nullptr;
    return result;
}

int SubscribeConnectToNetwork(void* id, ConnectCallback callback)
{
    int const result = Call("SubscribeConnectToNetwork", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS)
        connect = callback;
    return result;
}

int UnsubscribeConnectToNetwork(void* id)
{
    int const result = Call("UnsubscribeConnectToNetwork", id);
    std::lock_guard<std::mutex> guard(lock);
    connect = nullptr;
    return result;
}

int SubscribeDeviceStatusChange(void* id, StatusCallback callback)
{
    int const result = Call("SubscribeDeviceStatusChange", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS)
        status = callback;
    return result;
}

int UnsubscribeDeviceStatusChange(void* id)
{
    int const result = Call("UnsubscribeDeviceStatusChange", id);
    std::lock_guard<std::mutex> guard(lock);
    status = nullptr;
    return result;
}

// Beceem extensions

int CmdNetworkSearch(void* id)
{
    return Call("CmdNetworkSearch", id);
}

int GetConnectionTime(void* id, double* seconds)
{
    int const result = Call("GetConnectionTime", id);
    std::lock_guard<std::mutex> guard(lock);
    *seconds = connectionTime;
    return result;
}

int SubscribeNetworkSearch(void* id, SearchCallback callback)
{
    int const result = Call("SubscribeNetworkSearch", id);
    std::lock_guard<std::mutex> guard(lock);
    if (result == SUCCESS)
        search = callback;
    return result;
}

int UnsubscribeNetworkSearch(void* id)
{
    int const result = Call("UnsubscribeNetworkSearch", id);
    std::lock_guard<std::mutex> guard(lock);
    search = nullptr;
    return result;
}

int SetSearchThreshold(int32_t rssi, int32_t cinr)
{
    int const result = Call("SetSearchThreshold");
    std::lock_guard<std::mutex> guard(lock);
    searchRssiThreshold = rssi;
    searchCinrThreshold = cinr;
    return result;
}

int RegisterBeceemProprietaryCallback(ProprietaryCallback callback, void* context)
{
    int const result = Call("RegisterBeceemProprietaryCallback");
    std::lock_guard<std::mutex> guard(lock);
    proprietary = callback;
    proprietaryContext = context;
    return result;
}

#ifndef FAKE_WIMAX_WITHOUT_SEND_MESSAGE
int SendBeceemProprietaryMessage(void const* message, uint32_t length)
{
    int const result = Call("SendBeceemProprietaryMessage");
    Receive(static_cast<unsigned char const*>(message), length);
    return result;
}
#endif

// Controls

void FakeWimax_Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    queuedResults.clear();
    results.clear();
    calls.clear();
    lastDeviceIndex.clear();
    cards.clear();
    deviceStatus = 4;
    connectionProgress = 7;
    lastPowerState = -1;
    lastNspName.clear();
    statedLength = 0;
    std::memset(linkStatus, 0, sizeof linkStatus);
    receivedBytes = sentBytes = 0;
    connectedNspName.clear();
    connectedNspId = 0;
    connectionTime = 0;
    searchRssiThreshold = searchCinrThreshold = 0;
    deviceInfoAnswer.clear();
    answerCounters = false;
    counterValues[0] = counterValues[1] = 0;
    journal.clear();
    connectHeld = false;
    connectEntered = false;
    insertRemove = nullptr;
    connect = nullptr;
    status = nullptr;
    power = nullptr;
    search = nullptr;
    proprietary = nullptr;
    proprietaryContext = nullptr;
}

// The result of every later call of the entry point.
// A library that states more than it hands over; 0: the true length.
void FakeWimax_SetStatedLength(uint32_t length)
{
    std::lock_guard<std::mutex> guard(lock);
    statedLength = length;
}

void FakeWimax_SetResult(char const* entryPoint, int result)
{
    std::lock_guard<std::mutex> guard(lock);
    results[entryPoint] = result;
}

// The result of the next call only; queued results come in order before the set one.
void FakeWimax_QueueResult(char const* entryPoint, int result)
{
    std::lock_guard<std::mutex> guard(lock);
    queuedResults[entryPoint].push_back(result);
}

int FakeWimax_GetCalls(char const* entryPoint)
{
    std::lock_guard<std::mutex> guard(lock);
    return calls[entryPoint];
}

int FakeWimax_GetTotalCalls()
{
    std::lock_guard<std::mutex> guard(lock);
    int total = 0;
    for (auto const& entry : calls)
        total += entry.second;
    return total;
}

// The device index of the handle the entry point was last called with.
int FakeWimax_GetLastDeviceIndex(char const* entryPoint)
{
    std::lock_guard<std::mutex> guard(lock);
    auto const found = lastDeviceIndex.find(entryPoint);
    return found == lastDeviceIndex.end() ? -1 : found->second;
}

void FakeWimax_SetCards(unsigned char const* indexes, int count)
{
    std::lock_guard<std::mutex> guard(lock);
    cards.assign(indexes, indexes + count);
}

void FakeWimax_SetDeviceStatus(int statusValue, int progress)
{
    std::lock_guard<std::mutex> guard(lock);
    deviceStatus = statusValue;
    connectionProgress = progress;
}

int FakeWimax_GetLastPowerState()
{
    std::lock_guard<std::mutex> guard(lock);
    return lastPowerState;
}

// The NSP name of the last connect, in UTF-8.
void FakeWimax_GetLastNspName(char* buffer, int capacity)
{
    std::lock_guard<std::mutex> guard(lock);
    std::string text;
    for (char16_t const unit : lastNspName)
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    std::strncpy(buffer, text.c_str(), static_cast<size_t>(capacity) - 1);
    buffer[capacity - 1] = '\0';
}

void FakeWimax_GetSearchThreshold(int* rssi, int* cinr)
{
    std::lock_guard<std::mutex> guard(lock);
    *rssi = searchRssiThreshold;
    *cinr = searchCinrThreshold;
}

void FakeWimax_SetLinkStatus(uint64_t centerFrequency, unsigned char rssi, unsigned char cinr, unsigned char txPower,
                             unsigned char const* baseStationId)
{
    std::lock_guard<std::mutex> guard(lock);
    Write<uint64_t>(linkStatus, 8, centerFrequency);
    linkStatus[16] = rssi;
    linkStatus[17] = cinr;
    linkStatus[18] = txPower;
    std::memcpy(linkStatus + 19, baseStationId, 6);
}

void FakeWimax_SetStatistics(uint64_t received, uint64_t sent)
{
    std::lock_guard<std::mutex> guard(lock);
    receivedBytes = received;
    sentBytes = sent;
}

void FakeWimax_SetConnectedNsp(char16_t const* name, int length, uint32_t id)
{
    std::lock_guard<std::mutex> guard(lock);
    connectedNspName.assign(name, name + length);
    connectedNspId = id;
}

void FakeWimax_SetConnectionTime(double seconds)
{
    std::lock_guard<std::mutex> guard(lock);
    connectionTime = seconds;
}

// The chipset's answer to the device-information request; empty: no answer.
void FakeWimax_SetDeviceInfoAnswer(unsigned char const* message, int length)
{
    std::lock_guard<std::mutex> guard(lock);
    deviceInfoAnswer.assign(message, message + length);
}

// Counter requests are answered with these values from then on.
void FakeWimax_AnswerCounters(uint64_t receivedPackets, uint64_t transmittedPackets)
{
    std::lock_guard<std::mutex> guard(lock);
    answerCounters = true;
    counterValues[0] = receivedPackets;
    counterValues[1] = transmittedPackets;
}

// While held, CmdConnectToNetwork waits until released.
void FakeWimax_HoldConnect(bool held)
{
    std::lock_guard<std::mutex> guard(lock);
    connectHeld = held;
    connectEntered = false;
    connectChanged.notify_all();
}

// Waits until a connect has entered the library since the hold began.
bool FakeWimax_WaitConnectEntered(int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> guard(lock);
    return connectChanged.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds),
                                   []() { return connectEntered; });
}

// Notices, each on a thread of the library's own, waited for; false when nobody subscribed.

bool FakeWimax_ReportInsertRemove(int8_t presence)
{
    InsertRemoveCallback const function = Registered(insertRemove);
    if (function == nullptr)
        return false;
    std::vector<unsigned char> id = MakeId(0);
    OnLibraryThread([&]() { function(id.data(), presence); });
    return true;
}

bool FakeWimax_ReportConnection(unsigned char deviceIndex, int response)
{
    ConnectCallback const function = Registered(connect);
    if (function == nullptr)
        return false;
    std::vector<unsigned char> id = MakeId(deviceIndex);
    OnLibraryThread([&]() { function(id.data(), response); });
    return true;
}

bool FakeWimax_ReportStatus(unsigned char deviceIndex, int statusValue, int reason, int progress)
{
    StatusCallback const function = Registered(status);
    if (function == nullptr)
        return false;
    std::vector<unsigned char> id = MakeId(deviceIndex);
    OnLibraryThread([&]() { function(id.data(), statusValue, reason, progress); });
    return true;
}

bool FakeWimax_ReportPower(unsigned char deviceIndex, int state)
{
    PowerCallback const function = Registered(power);
    if (function == nullptr)
        return false;
    std::vector<unsigned char> id = MakeId(deviceIndex);
    OnLibraryThread([&]() { function(id.data(), state); });
    return true;
}

bool FakeWimax_ReportSearch(unsigned char deviceIndex, unsigned char const* list, uint32_t listSize,
                            uint32_t progress)
{
    SearchCallback const function = Registered(search);
    if (function == nullptr)
        return false;
    std::vector<unsigned char> id = MakeId(deviceIndex);
    // The exact bytes on the heap, so that a read past them is caught.
    std::vector<unsigned char> copy(list, list + listSize);
    OnLibraryThread([&]() { function(id.data(), listSize == 0 ? nullptr : copy.data(), listSize, progress); });
    return true;
}

bool FakeWimax_ReportChipsetMessage(unsigned char const* message, int length)
{
    if (Registered(proprietary) == nullptr)
        return false;
    Answer(std::vector<unsigned char>(message, message + length));
    return true;
}

// The messages sent to the chipset, one line each: "gpio N V", "led on",
// "led off", "counter ID", "deviceinfo", "options split-eap", "unknown T S L".
// Waits until the journal holds at least count lines (at most the time-out);
// copies them joined by new lines and returns how many there are.
int FakeWimax_WaitJournal(int count, int timeoutMilliseconds, char* buffer, int capacity)
{
    std::unique_lock<std::mutex> guard(lock);
    journalGrew.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds),
                         [count]() { return static_cast<int>(journal.size()) >= count; });
    std::string text;
    for (std::string const& line : journal)
        text += line + "\n";
    std::strncpy(buffer, text.c_str(), static_cast<size_t>(capacity) - 1);
    buffer[capacity - 1] = '\0';
    return static_cast<int>(journal.size());
}

void FakeWimax_ClearJournal()
{
    std::lock_guard<std::mutex> guard(lock);
    journal.clear();
}

} // extern "C"
