/*
 * Replaces the modem SDK's entry points with a table of functions that a test can script and
 * observe. Each function passes its name, often with its arguments, to FakeVadKit::Answer, which
 * records the call, wakes waiting tests and picks the result; output values come from the fields
 * of the one shared kit. Callbacks handed in by the code under test are kept in the kit and can be
 * raised from a separate thread. One lock guards the state, and Answer takes it itself, so a
 * function must not hold it while calling Answer. As the kit lives as long as the process, Reset
 * is what separates one test from the next.
 */
#include "tests/ModemLink/Network/Private/VadApi/FakeVadKit.h"

#include <QMutexLocker>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

namespace Zorv {
namespace Testing {

namespace {

// The functions in the table capture nothing and reach their state through this call.
FakeVadKit& Kit()
{
    return FakeVadKit::Get();
}

// Copies the scripted text, or leaves the buffer as it is.
ZtResult Text(char const* entryPoint, unsigned char size, char* buffer)
{
    // Comes before the guard, because Answer takes the same lock and a plain QMutex locked twice
    // by one thread hangs.
    ZtResult const result = Kit().Answer(entryPoint);
    QMutexLocker guard(&Kit().lock);
    auto const text = Kit().texts.constFind(entryPoint);
    // An entry point without a text still returns success, which lets a test see how its caller
    // treats an unfilled buffer. strncpy fills the rest of the size with zeros: "2.1.7" in a
    // buffer of 32 is followed by 27 of them.
    if (result == UNI_ERROR_SUCCESS && text != Kit().texts.constEnd())
        std::strncpy(buffer, text->constData(), size);
    return result;
}

// Serves the operations that change, unblock, verify or protect a PIN. With the flag off, both
// counters keep what the caller put there, as if the SDK had not reported them. The callers run
// this before Answer, so the counters are filled for a scripted failure too.
void WriteTries(unsigned long* pinTries, unsigned long* pukTries)
{
    QMutexLocker guard(&Kit().lock);
    if (!Kit().areOperationTriesWritten)
        return;
    *pinTries = Kit().operationPinTries;
    *pukTries = Kit().operationPukTries;
}

// Works in both directions: it fills a caller's output, and it stores a callback or settings in
// the kit. T is deduced from both arguments, so a kit field must have exactly the type of the
// output it fills.
template <typename T>
void Write(T* target, T value)
{
    QMutexLocker guard(&Kit().lock);
    *target = value;
}

// The name given to Answer is the key for Queue, SetResult, texts and the recorded calls. A name
// spelt differently there raises no error: the call just gets the default success. Parameters left
// unnamed are neither recorded nor filled.
Network::Private::VadApiEntryPoints MakeEntryPoints()
{
    Network::Private::VadApiEntryPoints t;
    t.ZT_SdkAttach = [] { return Kit().Answer("ZT_SdkAttach"); };
    t.ZT_SdkDetach = [] { return Kit().Answer("ZT_SdkDetach"); };
    t.ZT_OpenDevice = [](char const* name) { return Kit().Answer("ZT_OpenDevice", name); };
    t.ZT_CloseDevice = [] { return Kit().Answer("ZT_CloseDevice"); };
    t.ZT_StartDevice = [] { return Kit().Answer("ZT_StartDevice"); };
    t.ZT_GetCurrentDevice = [](unsigned char, char*) { return Kit().Answer("ZT_GetCurrentDevice"); };
    // The path is not recorded, so a test can see that the call was made but not with what.
    t.ZT_SetLogPath = [](char const*) { return Kit().Answer("ZT_SetLogPath"); };
    t.ZT_InitNetWorkService = [] { return Kit().Answer("ZT_InitNetWorkService"); };
    t.ZT_UninitNetWorkService = [] { return Kit().Answer("ZT_UninitNetWorkService"); };
    t.ZT_InitDataService = [](unsigned long type) {
        return Kit().Answer("ZT_InitDataService", QString::number(type));
    };
    t.ZT_UninitDataService = [] { return Kit().Answer("ZT_UninitDataService"); };
    t.ZT_GetIMSI = [](unsigned char size, char* buffer) { return Text("ZT_GetIMSI", size, buffer); };
    t.ZT_GetICCID = [](unsigned char size, char* buffer) { return Text("ZT_GetICCID", size, buffer); };
    t.ZT_GetIMEI = [](unsigned char size, char* buffer) { return Text("ZT_GetIMEI", size, buffer); };
    t.ZT_GetManufacturer = [](unsigned char size, char* buffer) { return Text("ZT_GetManufacturer", size, buffer); };
    t.ZT_GetModelID = [](unsigned char size, char* buffer) { return Text("ZT_GetModelID", size, buffer); };
    t.ZT_GetFirmwareRevision = [](unsigned char size, char* buffer) {
        return Text("ZT_GetFirmwareRevision", size, buffer);
    };
    t.ZT_ScanNetwork = [](ZtNetworkEntry* entries, unsigned int* count) {
        // The count is the room on entry and the number filled on return, so it is recorded before
        // it is overwritten.
        ZtResult const result = Kit().Answer("ZT_ScanNetwork", QString::number(*count));
        QMutexLocker guard(&Kit().lock);
        // With room for 10 and 3 scripted networks, 3 entries are copied and the count becomes 3;
        // with room for 2, the third is left out. This happens whatever the result is, so a
        // failing call can still carry entries.
        unsigned int const filled = std::min(*count, static_cast<unsigned int>(Kit().networks.size()));
        std::memcpy(entries, Kit().networks.constData(), filled * sizeof(ZtNetworkEntry));
        *count = filled;
        return result;
    };
    t.ZT_SetNetworkRegistrationMode = [](unsigned long mode, char const* code, unsigned long status,
                                         unsigned long technology) {
        // The quotes make an empty code visible. Mode 1, code 25001, status 0 and technology 7 are
        // recorded as "ZT_SetNetworkRegistrationMode 1 '25001' 0 7".
        return Kit().Answer("ZT_SetNetworkRegistrationMode",
                            QString("%1 '%2' %3 %4").arg(mode).arg(code).arg(status).arg(technology));
    };
    t.ZT_GetNetworkSelectionMode = [](unsigned long* mode) {
        // The output is written before Answer and regardless of its result, so a scripted failure
        // still delivers the value.
        Write(mode, Kit().selectionMode);
        return Kit().Answer("ZT_GetNetworkSelectionMode");
    };
    t.ZT_GetServingNetwork = [](unsigned long* registration, unsigned long*, unsigned long*, unsigned long*,
                                unsigned long* roaming, unsigned short* country, unsigned short* network,
                                unsigned char, char*, unsigned char nameSize, char* name, unsigned long*) {
        // Answer runs first here, so a test woken by WaitForCalls may go on before the outputs
        // below are filled.
        ZtResult const result = Kit().Answer("ZT_GetServingNetwork");
        QMutexLocker guard(&Kit().lock);
        *registration = Kit().registrationState;
        *roaming = Kit().roaming;
        *country = Kit().countryCode;
        *network = Kit().networkCode;
        std::strncpy(name, Kit().operatorName.constData(), nameSize);
        return result;
    };
    t.ZT_GetHomeNetwork = [](unsigned short*, unsigned short*, unsigned char, char*) {
        return Kit().Answer("ZT_GetHomeNetwork");
    };
    t.ZT_StartDataSession = [](unsigned long* type, unsigned long* dns1, unsigned long* dns2, unsigned long* nbns1,
                               unsigned long* nbns2, char const* apn, char const* number, unsigned long* address,
                               unsigned long* authentication, unsigned long* pdp, char const* user,
                               char const* password, unsigned long* reason) {
        // All pointers are read, so unlike ZT_SetDefaultProfile this function accepts no null
        // among the numbers. The four DNS and NBNS values stand without spaces: type 1, four
        // zeros, "internet", "*99#", 0, 2, 0, "u", "p" and 0 give "1 0000 'internet' '*99#' 0 2 0
        // 'u' 'p' 0".
        return Kit().Answer("ZT_StartDataSession", QString("%1 %2%3%4%5 '%6' '%7' %8 %9 %10 '%11' '%12' %13")
                                                       .arg(*type)
                                                       .arg(*dns1)
                                                       .arg(*dns2)
                                                       .arg(*nbns1)
                                                       .arg(*nbns2)
                                                       .arg(apn)
                                                       .arg(number)
                                                       .arg(*address)
                                                       .arg(*authentication)
                                                       .arg(*pdp)
                                                       .arg(user)
                                                       .arg(password)
                                                       .arg(*reason));
    };
    t.ZT_StopDataSession = [] { return Kit().Answer("ZT_StopDataSession"); };
    t.ZT_GetAutoconnectState = [](unsigned long* state) {
        Write(state, Kit().autoconnect);
        return Kit().Answer("ZT_GetAutoconnectState");
    };
    t.ZT_SetAutoconnectState = [](unsigned long state) {
        return Kit().Answer("ZT_SetAutoconnectState", QString::number(state));
    };
    t.ZT_SetDefaultProfile = [](unsigned long type, unsigned long* pdp, unsigned long* address, unsigned long* dns1,
                                unsigned long* dns2, unsigned long* authentication, char const* name, char const* apn,
                                char const* number, char const* user, char const* password) {
        // Recorded as "nulls" when all six optional parameters are null. A single one that is set
        // turns it into "values", without telling which.
        bool const areNull = !pdp && !address && !dns1 && !dns2 && !authentication && !name;
        return Kit().Answer("ZT_SetDefaultProfile", QString("%1 %2 '%3' '%4' '%5' '%6'")
                                                        .arg(type)
                                                        .arg(areNull ? "nulls" : "values")
                                                        .arg(apn)
                                                        .arg(number)
                                                        .arg(user)
                                                        .arg(password));
    };
    t.ZT_GetSignalStrength = [](signed char*, signed char*, unsigned long* type) {
        // The two strength values before the type are left as the caller set them.
        Write(type, Kit().networkType);
        return Kit().Answer("ZT_GetSignalStrength");
    };
    t.ZT_GetPINStatus = [](unsigned long id, unsigned long* status, unsigned long* pinTries,
                           unsigned long* pukTries) {
        ZtResult const result = Kit().Answer("ZT_GetPINStatus", QString::number(id));
        QMutexLocker guard(&Kit().lock);
        // These counters are separate from the ones in WriteTries, so a status query and a PIN
        // operation can report different numbers in one test.
        if (Kit().isPinStatusWritten)
        {
            *status = Kit().pinStatus;
            *pinTries = Kit().pinTries;
            *pukTries = Kit().pukTries;
        }
        return result;
    };
    t.ZT_ChangePIN = [](unsigned long id, char const* oldPin, char const* newPin, unsigned long* pinTries,
                        unsigned long* pukTries) {
        // The PINs go into the recorded call as plain text, so that a test can compare exactly
        // what was passed.
        WriteTries(pinTries, pukTries);
        return Kit().Answer("ZT_ChangePIN", QString("%1 %2 %3").arg(id).arg(oldPin).arg(newPin));
    };
    t.ZT_UnblockPIN = [](unsigned long id, char const* puk, char const* newPin, unsigned long* pinTries,
                         unsigned long* pukTries) {
        WriteTries(pinTries, pukTries);
        return Kit().Answer("ZT_UnblockPIN", QString("%1 %2 %3").arg(id).arg(puk).arg(newPin));
    };
    t.ZT_VerifyPIN = [](unsigned long id, char const* pin, unsigned long* pinTries, unsigned long* pukTries) {
        WriteTries(pinTries, pukTries);
        return Kit().Answer("ZT_VerifyPIN", QString("%1 %2").arg(id).arg(pin));
    };
    t.ZT_SetPINProtection = [](char const* facility, unsigned long enable, char const* pin, unsigned int classes,
                               unsigned long, unsigned long* pinTries, unsigned long* pukTries) {
        WriteTries(pinTries, pukTries);
        // The number between the classes and the counters is not recorded.
        return Kit().Answer("ZT_SetPINProtection",
                            QString("%1 %2 %3 %4").arg(facility).arg(enable).arg(pin).arg(classes));
    };
    t.ZT_GetIPAddress = [](unsigned char, char*, unsigned int* address, unsigned int*, unsigned long*,
                           unsigned int*, unsigned int*) {
        // Of all the outputs, the address alone is filled.
        Write(address, Kit().ipAddress);
        return Kit().Answer("ZT_GetIPAddress");
    };
    t.ZT_GetByteTotals = [](unsigned long* sent, unsigned long* received) {
        Write(sent, Kit().bytesSent);
        Write(received, Kit().bytesReceived);
        return Kit().Answer("ZT_GetByteTotals");
    };
    t.ZT_GetNetworkPreference = [](unsigned long* code) {
        Write(code, Kit().preferenceCode);
        return Kit().Answer("ZT_GetNetworkPreference");
    };
    t.ZT_SetNetworkPreference = [](unsigned long code) {
        return Kit().Answer("ZT_SetNetworkPreference", QString::number(code));
    };
    t.ZT_GetZRSSIInfo = [](ZtSignalDetail* detail) {
        {
            // The inner block ends the guard before Answer locks again. With the flag off, the
            // record keeps the caller's contents.
            QMutexLocker guard(&Kit().lock);
            if (Kit().isSignalDetailWritten)
                *detail = Kit().signalDetail;
        }
        return Kit().Answer("ZT_GetZRSSIInfo");
    };
    t.ZT_GetCregMode = [](ZtRegistrationRecord* record) {
        {
            QMutexLocker guard(&Kit().lock);
            // sizeof gives the width of the fixed fields in the record, so a longer scripted text
            // is cut at that width.
            std::strncpy(record->locationAreaCode, Kit().locationAreaText.constData(), sizeof record->locationAreaCode);
            std::strncpy(record->cellIdentity, Kit().cellText.constData(), sizeof record->cellIdentity);
        }
        return Kit().Answer("ZT_GetCregMode");
    };
    t.ZT_GetSDKVersion = [](unsigned char size, char* buffer) { return Text("ZT_GetSDKVersion", size, buffer); };
    t.ZT_GetProductType = [](unsigned char size, char* buffer) { return Text("ZT_GetProductType", size, buffer); };
    t.ZT_GetLockStatus = [](int* state, void*) {
        Write(state, Kit().lockState);
        return Kit().Answer("ZT_GetLockStatus");
    };
    t.ZT_SetLockCode = [](char const* code) { return Kit().Answer("ZT_SetLockCode", code); };
    t.ZT_GetLockLefttimes = [](int* tries) {
        Write(tries, Kit().lockTries);
        return Kit().Answer("ZT_GetLockLefttimes");
    };
    t.ZT_InitUssdService = [] { return Kit().Answer("ZT_InitUssdService"); };
    t.ZT_UninitUssdService = [] { return Kit().Answer("ZT_UninitUssdService"); };
    t.ZT_USSDSendResponse = [](unsigned long length, char const* data, unsigned long operation, unsigned int flag) {
        // The length is recorded as passed and does not limit the data, which therefore has to end
        // with a zero. Latin-1 turns each byte into one character, so every byte value stays
        // visible.
        return Kit().Answer("ZT_USSDSendResponse",
                            QString("%1 '%2' %3 %4").arg(length).arg(QString::fromLatin1(data)).arg(operation).arg(flag));
    };
    t.ZT_USSDCancel = [] { return Kit().Answer("ZT_USSDCancel"); };
    t.ZT_SetUSSDEventCallback = [](ZtUssdEventCallback callback) {
        // Stored before the call is recorded: a test that waits for this entry point with
        // WaitForCalls can raise the callback straight away.
        Write(&Kit().ussdCallback, callback);
        return Kit().Answer("ZT_SetUSSDEventCallback");
    };
    t.ZT_SetSessionStateCallback = [](ZtSessionStateCallback callback) {
        Write(&Kit().sessionCallback, callback);
        return Kit().Answer("ZT_SetSessionStateCallback");
    };
    t.ZT_SetSessionStateCallbackIpv6 = [](ZtSessionStateCallback callback) {
        Write(&Kit().ipv6SessionCallback, callback);
        return Kit().Answer("ZT_SetSessionStateCallbackIpv6");
    };
    t.ZT_InitSmsService = [] { return Kit().Answer("ZT_InitSmsService"); };
    t.ZT_UninitSmsService = [] { return Kit().Answer("ZT_UninitSmsService"); };
    t.ZT_DeleteSMS = [](unsigned long storage, unsigned long index, unsigned long tag) {
        ZtResult const result = Kit().Answer("ZT_DeleteSMS", QString("%1 %2 %3").arg(storage).arg(index).arg(tag));
        QMutexLocker guard(&Kit().lock);
        // A scripted failure leaves the message in place. Deleting an index that is not stored
        // changes nothing and still reports success.
        if (result == UNI_ERROR_SUCCESS)
            Kit().storedSms.erase(index);
        return result;
    };
    t.ZT_GetSMSIndexList = [](unsigned long storage, unsigned long* count, unsigned long* list) {
        ZtResult const result = Kit().Answer("ZT_GetSMSIndexList", QString("%1 %2").arg(storage).arg(*count));
        QMutexLocker guard(&Kit().lock);
        // The count has the same double role as in ZT_ScanNetwork. With three stored messages and
        // room for two, the call is recorded with 2, two indexes are written and the count stays
        // 2.
        unsigned long written = 0;
        for (auto const& stored : Kit().storedSms)
        {
            if (written == *count)
                break;
            list[written++] = stored.first;
        }
        *count = written;
        return result;
    };
    t.ZT_GetSMS_Http = [](unsigned long storage, unsigned long index, unsigned long*, unsigned long*,
                          sms_info* record) {
        ZtResult const result = Kit().Answer("ZT_GetSMS_Http", QString("%1 %2").arg(storage).arg(index));
        QMutexLocker guard(&Kit().lock);
        auto const stored = Kit().storedSms.find(index);
        // A scripted failure passes through unchanged, while a success for an index that is not
        // stored becomes UNI_ERROR_FALSE. The record is untouched in both cases. The cast keeps
        // the type equal to that of the other return, as a lambda with a deduced return type
        // requires.
        if (result != UNI_ERROR_SUCCESS || stored == Kit().storedSms.end())
            return result == UNI_ERROR_SUCCESS ? static_cast<ZtResult>(UNI_ERROR_FALSE) : result;
        *record = stored->second;
        return result;
    };
    t.ZT_ModifySMSStatus = [](unsigned long, unsigned long*, unsigned long) {
        return Kit().Answer("ZT_ModifySMSStatus");
    };
    t.ZT_SendSMS_Http = [](void* length, wchar_t const* text, wchar_t const** recipients, unsigned long count,
                           unsigned long* reference) {
        {
            QMutexLocker guard(&Kit().lock);
            // With the flag off, the caller's reference keeps its old value although the call may
            // succeed.
            if (Kit().isSmsReferenceWritten)
                *reference = Kit().smsReference;
        }
        // The first parameter carries a number in a pointer's type, so it is converted and not
        // followed. The first recipient alone is recorded, next to the count, so the array must
        // hold at least one.
        return Kit().Answer("ZT_SendSMS_Http", QString("%1 '%2' '%3' %4")
                                                   .arg(reinterpret_cast<uintptr_t>(length))
                                                   .arg(QString::fromStdWString(text))
                                                   .arg(QString::fromStdWString(recipients[0]))
                                                   .arg(count));
    };
    t.ZT_SetNewSMSCallback = [](ZtNewSmsCallback callback) {
        Write(&Kit().newSmsCallback, callback);
        return Kit().Answer("ZT_SetNewSMSCallback");
    };
    t.ZT_SetNewClass0SmsHttpCallback = [](ZtClass0SmsCallback callback) {
        Write(&Kit().class0SmsCallback, callback);
        return Kit().Answer("ZT_SetNewClass0SmsHttpCallback");
    };
    t.ZT_GetSMSConfig = [](ZtSmsSettings* settings) {
        Write(settings, Kit().smsSettings);
        return Kit().Answer("ZT_GetSMSConfig");
    };
    t.ZT_SetSMSConfig = [](ZtSmsSettings* settings) {
        // Kept apart from smsSettings, so a later ZT_GetSMSConfig still returns the scripted
        // settings and not the written ones.
        Write(&Kit().writtenSmsSettings, *settings);
        return Kit().Answer("ZT_SetSMSConfig", QString("report %1").arg(settings->statusReport));
    };
    t.ZT_GetSmsStorebility = [](unsigned long storage, ZtSmsStorage* capacity) {
        {
            QMutexLocker guard(&Kit().lock);
            // The number used follows the stored messages, so StoreSms and ZT_DeleteSMS change it.
            // Other members of the capacity are not set.
            capacity->used1 = static_cast<unsigned int>(Kit().storedSms.size());
        }
        return Kit().Answer("ZT_GetSmsStorebility", QString::number(storage));
    };
    t.ZT_InitDeviceManager = [] { return Kit().Answer("ZT_InitDeviceManager"); };
    t.ZT_UninitDeviceManager = [] { return Kit().Answer("ZT_UninitDeviceManager"); };
    t.ZT_GetDeviceCount = [](unsigned long* count) {
        Write(count, Kit().deviceCount);
        return Kit().Answer("ZT_GetDeviceCount");
    };
    t.ZT_GetDeviceName = [](unsigned long index, char* name, unsigned long size) {
        // The size is recorded as well, which shows how much room the caller offers: index 0 and
        // size 64 give "0 64".
        ZtResult const result = Kit().Answer("ZT_GetDeviceName", QString::number(index) + " " + QString::number(size));
        QMutexLocker guard(&Kit().lock);
        std::strncpy(name, Kit().deviceName.constData(), size);
        return result;
    };
    return t;
}

} // namespace

// Built on first use, which C++ makes safe for threads that arrive at the same time. All tests of
// the process share it.
FakeVadKit& FakeVadKit::Get()
{
    static FakeVadKit kit;
    return kit;
}

// The table can stay constant for the whole process, since its functions look up the kit's state
// at each call.
Network::Private::VadApiEntryPoints const& FakeVadKit::EntryPoints()
{
    static Network::Private::VadApiEntryPoints const table = MakeEntryPoints();
    return table;
}

// Puts the shared kit back to its starting state. The fields are set one by one because a kit
// holds a lock and cannot be assigned as a whole, so a new field needs its own line here or its
// value leaks into the next test.
void FakeVadKit::Reset()
{
    QMutexLocker guard(&lock);
    // Supplies the initial values that the class declares. It has a lock of its own, so building
    // it under the guard does no harm.
    FakeVadKit fresh;
    deviceCount = fresh.deviceCount;
    deviceName = fresh.deviceName;
    // Replaces the whole map, so texts a test has added or changed are gone and the listed entry
    // points answer with plausible values again.
    texts = {{"ZT_GetProductType", "MF833U-LTE"},  {"ZT_GetSDKVersion", "2.1.7"},
             {"ZT_GetIMEI", "861234567890123"},   {"ZT_GetManufacturer", "Maker"},
             {"ZT_GetModelID", "MF833U"},         {"ZT_GetFirmwareRevision", "BD_V1.0"},
             {"ZT_GetIMSI", "250110123456789"},   {"ZT_GetICCID", "8970101234567890123"}};
    pinStatus = fresh.pinStatus;
    pinTries = fresh.pinTries;
    pukTries = fresh.pukTries;
    isPinStatusWritten = true;
    areOperationTriesWritten = true;
    operationPinTries = fresh.operationPinTries;
    operationPukTries = fresh.operationPukTries;
    lockState = 0;
    lockTries = fresh.lockTries;
    selectionMode = 0;
    autoconnect = 0;
    networkType = fresh.networkType;
    isSignalDetailWritten = true;
    signalDetail = ZtSignalDetail{};
    registrationState = fresh.registrationState;
    roaming = fresh.roaming;
    countryCode = fresh.countryCode;
    networkCode = fresh.networkCode;
    operatorName.clear();
    locationAreaText = fresh.locationAreaText;
    cellText = fresh.cellText;
    preferenceCode = 0;
    networks.clear();
    ipAddress = 0;
    bytesSent = 0;
    bytesReceived = 0;
    // After this, raising a session state does nothing until the code under test registers a
    // callback again.
    sessionCallback = nullptr;
    ipv6SessionCallback = nullptr;
    newSmsCallback = nullptr;
    class0SmsCallback = nullptr;
    ussdCallback = nullptr;
    smsSettings = ZtSmsSettings{};
    smsSettings.newMessageStore = 3;
    writtenSmsSettings = ZtSmsSettings{};
    storedSms.clear();
    isSmsReferenceWritten = true;
    smsReference = 0;
    // A result queued but not used by one test would otherwise answer a call of the next.
    queued_.clear();
    results_.clear();
    calls_.clear();
}

// Each queued result answers one call, in the order queued, and goes before the lasting one. With
// A set by SetResult and B queued, the first call returns B and later ones A.
void FakeVadKit::Queue(char const* entryPoint, ZtResult result)
{
    QMutexLocker guard(&lock);
    queued_[entryPoint] << result;
}

// Stays in force until it is replaced or Reset is called.
void FakeVadKit::SetResult(char const* entryPoint, ZtResult result)
{
    QMutexLocker guard(&lock);
    results_[entryPoint] = result;
}

// Returns a copy, so the caller can go through it while other threads record further calls.
QStringList FakeVadKit::Calls() const
{
    QMutexLocker guard(&lock);
    return calls_;
}

namespace {

// Does not lock, so the caller must hold the lock if the list is the kit's own.
int CountIn(QStringList const& calls, QString const& name)
{
    int count = 0;
    // The space after the name keeps longer names out: counting "ZT_SetSessionStateCallback" does
    // not include "ZT_SetSessionStateCallbackIpv6", but does include a call recorded with
    // arguments.
    for (QString const& call : calls)
        count += call == name || call.startsWith(name + " ") ? 1 : 0;
    return count;
}

// Longer than any step of a test takes on a loaded machine.
constexpr unsigned long CallWaitMilliseconds = 60000;

} // namespace

int FakeVadKit::CountOf(char const* entryPoint) const
{
    QMutexLocker guard(&lock);
    return CountIn(calls_, entryPoint);
}

// Counts from the last ClearCalls or Reset and returns at once if enough calls are already there.
bool FakeVadKit::WaitForCalls(char const* entryPoint, int count)
{
    QMutexLocker guard(&lock);
    while (CountIn(calls_, entryPoint) < count)
    {
        // The wait gives up the lock while it sleeps, or Answer could not record anything. Any
        // entry point wakes it, hence the loop. The time starts anew after each wake-up, so the
        // limit applies to a silence between calls and not to the whole wait.
        if (!called_.wait(&lock, CallWaitMilliseconds))
            return false;
    }
    return true;
}

// Scripted results and fields stay as they are, so a test can count the calls of its next step
// alone.
void FakeVadKit::ClearCalls()
{
    QMutexLocker guard(&lock);
    calls_.clear();
}

ZtResult FakeVadKit::Answer(char const* entryPoint, QString const& arguments)
{
    QMutexLocker guard(&lock);
    // A null string means that no arguments were given, while an empty one counts as an argument:
    // opening a device named "" is recorded as "ZT_OpenDevice " with the space.
    calls_ << (arguments.isNull() ? QString(entryPoint) : QString(entryPoint) + " " + arguments);
    // Waiters continue once the guard is released, which can be before the entry point itself has
    // returned to its caller.
    called_.wakeAll();
    // Creates an empty list for a name not seen before, and the call then falls through to the
    // lasting result.
    QList<ZtResult>& queue = queued_[entryPoint];
    if (!queue.isEmpty())
        return queue.takeFirst();
    return results_.value(entryPoint, UNI_ERROR_SUCCESS);
}

void FakeVadKit::RaiseSessionStateOnOwnThread(unsigned long state, unsigned long reason)
{
    RaiseSession(&FakeVadKit::sessionCallback, state, reason);
}

void FakeVadKit::RaiseIpv6SessionStateOnOwnThread(unsigned long state, unsigned long reason)
{
    RaiseSession(&FakeVadKit::ipv6SessionCallback, state, reason);
}

// The pointer to member selects which of the two session callbacks to raise, so both public
// functions share this path.
void FakeVadKit::RaiseSession(ZtSessionStateCallback FakeVadKit::*registered, unsigned long state,
                              unsigned long reason)
{
    ZtSessionStateCallback callback;
    {
        QMutexLocker guard(&lock);
        // Copied under the lock but called without it, since the callback may itself use an entry
        // point that needs the lock.
        callback = this->*registered;
    }
    RunOnKitThread([callback, state, reason] {
        // Nothing happens if no callback is registered, as after Reset.
        if (callback != nullptr)
            callback(state, reason);
    });
}

// Runs the work on a thread other than the caller's and waits for it, so its effects are there on
// return. The caller must not hold a lock that the work needs, or both stand still.
void FakeVadKit::RunOnKitThread(std::function<void()> const& work)
{
    std::thread kitThread(work);
    kitThread.join();
}

void FakeVadKit::StoreSms(unsigned long index, sms_info const& record)
{
    QMutexLocker guard(&lock);
    storedSms[index] = record;
    // The key wins over the index in the given record, so the index list and the record fetched by
    // it agree. A message already stored at this index is replaced.
    storedSms[index].index = index;
}

// Builds a record for StoreSms or for a callback. The time is fixed, so tests can compare it
// exactly.
sms_info SmsRecord(QString const& text, QString const& number, unsigned long received, unsigned long total)
{
    sms_info record{};
    std::wstring const wideText = text.toStdWString();
    std::wstring const wideNumber = number.toStdWString();
    // Stopping one character short leaves the zero from the initialisation in place, so a text
    // that is too long is cut but still terminated.
    std::wcsncpy(record.text, wideText.c_str(), ZT_SMS_TEXT_CHARACTERS - 1);
    std::wcsncpy(record.number, wideNumber.c_str(), ZT_SMS_NUMBER_CHARACTERS - 1);
    record.receivedParts = received;
    record.totalParts = total;
    record.year = 2026;
    record.month = 12;
    record.day = 18;
    record.hour = 9;
    record.minute = 30;
    record.second = 5;
    return record;
}

// Builds an entry for the networks that ZT_ScanNetwork returns. Members without a parameter here
// stay zero.
ZtNetworkEntry NetworkEntry(char const* code, char const* shortName, unsigned int accessTechnology)
{
    ZtNetworkEntry entry{};
    // The whole width of the field may be used, so the code has to be shorter than the field to
    // keep a zero at its end.
    std::strncpy(entry.numericCode, code, sizeof entry.numericCode);
    std::strncpy(entry.shortName, shortName, sizeof entry.shortName);
    entry.accessTechnology = accessTechnology;
    return entry;
}

} // namespace Testing
} // namespace Zorv
