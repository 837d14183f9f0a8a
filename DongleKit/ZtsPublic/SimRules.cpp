#include "DongleKit/ZtsPublic/SimRules.h"

#include <algorithm>
#include <cstring>

namespace DongleKit {

namespace {

constexpr size_t kPinMinimumDigits = 4;
constexpr size_t kPinMaximumDigits = 8;
constexpr size_t kPukDigits = 8;

bool IsDigits(char const* value, size_t minimum, size_t maximum)
{
    if (!value) {
        return false;
    }
    size_t const length = std::strlen(value);
    return length >= minimum && length <= maximum &&
           std::all_of(value, value + length, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ZtResult StartResultOfSimStatus(unsigned long status)
{
    switch (status) {
    case kSimStatusReadyProtected:
    case kSimStatusReady:
        return UNI_ERROR_SUCCESS;
    case kSimStatusNoSim:
        return UNI_ERROR_SIM_NOT_INSERTED;
    case kSimStatusPinRequired:
        return UNI_ERROR_SIM_PIN_REQUIRED;
    case kSimStatusPukRequired:
        return UNI_ERROR_SIM_PUK_REQUIRED;
    case kSimStatusFailure:
        return UNI_ERROR_SIM_FAILURE;
    case kSimStatusInvalid:
        return UNI_ERROR_SIM_INVALID;
    default:
        return UNI_ERROR_SIM_UNKNOWN;
    }
}

bool IsPinText(char const* value)
{
    return IsDigits(value, kPinMinimumDigits, kPinMaximumDigits);
}

bool IsPukText(char const* value)
{
    return IsDigits(value, kPukDigits, kPukDigits);
}

} // namespace DongleKit
