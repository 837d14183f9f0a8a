#pragma once

#include "ModemLink/Network/Private/Facilities/AtHelper.h"

#include <cstdint>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// One exchange's summary line, written when the exchange returns, with its duration.
class AtHelper::AtHelperLogger
{
public:
    AtHelperLogger(QString const& text, AT_LOG_LEVEL logLevel);
    ~AtHelperLogger();
    AtHelperLogger(AtHelperLogger const&) = delete;
    AtHelperLogger& operator=(AtHelperLogger const&) = delete;

    // The text must hold no secret: it goes to the log as it is.
    void SetOutcome(QString const& text, bool failed);
    // Whether an outcome of this kind is written at all: a text nobody reads is not built.
    bool Writes(bool failed) const;

private:
    uint32_t startTick_;
    QString text_;
    bool failed_;
    AT_LOG_LEVEL logLevel_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
