// The maker's NDIS library as the NDIS connector's tests need it: the seven
// entry points, and controls for the test (results, the last connect block, a
// status callback from a thread of the library's own). Tests copy it as
// Huawei/libNDIS.so into a folder of their own and reach the controls through
// the same file. Built without one entry point when FAKE_NDIS_WITHOUT_GETCONNSTATE is set.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

using StatusCallback = void (*)(int, int);

std::mutex lock;
std::map<std::string, bool> results;
std::map<std::string, int> calls;
unsigned char lastBlock[1032];
int connectionState = 0;
// Registrations count: each connector registers and unregisters its own.
int registrations = 0;
StatusCallback callback = nullptr;

bool Call(char const* name)
{
    std::lock_guard<std::mutex> guard(lock);
    ++calls[name];
    auto const result = results.find(name);
    return result == results.end() || result->second;
}

} // namespace

extern "C" {

bool NdisOpen()
{
    return Call("NdisOpen");
}

bool NdisClose()
{
    return Call("NdisClose");
}

bool NdisConnect(void* parameters)
{
    bool const result = Call("NdisConnect");
    std::lock_guard<std::mutex> guard(lock);
    std::memcpy(lastBlock, parameters, sizeof lastBlock);
    return result;
}

void NdisDisconnect()
{
    Call("NdisDisconnect");
}

#ifndef FAKE_NDIS_WITHOUT_GETCONNSTATE
int NdisGetConnState()
{
    Call("NdisGetConnState");
    std::lock_guard<std::mutex> guard(lock);
    return connectionState;
}
#endif

bool NdisRegisterConnStatusCallbackEx(StatusCallback function)
{
    bool const result = Call("NdisRegisterConnStatusCallbackEx");
    std::lock_guard<std::mutex> guard(lock);
    if (result)
    {
        callback = function;
        ++registrations;
    }
    return result;
}

bool NdisUnRegisterCallbackEx(StatusCallback function)
{
    bool const result = Call("NdisUnRegisterCallbackEx");
    std::lock_guard<std::mutex> guard(lock);
    if (result && function == callback && --registrations == 0)
        callback = nullptr;
    return result;
}

// Controls

void FakeNdis_Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    results.clear();
    calls.clear();
    std::memset(lastBlock, 0, sizeof lastBlock);
    connectionState = 0;
    registrations = 0;
    callback = nullptr;
}

void FakeNdis_SetResult(char const* entryPoint, bool result)
{
    std::lock_guard<std::mutex> guard(lock);
    results[entryPoint] = result;
}

int FakeNdis_GetCalls(char const* entryPoint)
{
    std::lock_guard<std::mutex> guard(lock);
    return calls[entryPoint];
}

void FakeNdis_SetConnectionState(int state)
{
    std::lock_guard<std::mutex> guard(lock);
    connectionState = state;
}

void FakeNdis_GetLastConnectBlock(unsigned char* block)
{
    std::lock_guard<std::mutex> guard(lock);
    std::memcpy(block, lastBlock, sizeof lastBlock);
}

bool FakeNdis_HasCallback()
{
    std::lock_guard<std::mutex> guard(lock);
    return callback != nullptr;
}

// Calls the registered callback on a new thread of the library and waits for it;
// false when none is registered.
bool FakeNdis_ReportStatus(int status, int reason)
{
    StatusCallback function = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        function = callback;
    }
    if (function == nullptr)
        return false;
    std::thread([function, status, reason]() { function(status, reason); }).join();
    return true;
}

} // extern "C"
