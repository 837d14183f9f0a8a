#include "ModemLink/Network/Private/Facilities/AtHelperLogger.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

using System::Environment;

AtHelper::AtHelperLogger::AtHelperLogger(QString const& text, AT_LOG_LEVEL logLevel)
    : startTick_(Environment::GetTickCount()), text_(text), failed_(false), logLevel_(logLevel)
{
}

AtHelper::AtHelperLogger::~AtHelperLogger()
{
    if (!Writes(failed_))
        return;
    uint32_t const elapsed = Environment::GetTickCount() - startTick_;
    QString const name = System::Type::GetShortName<AtHelperLogger>();
    if (failed_)
        LOG_WARN(name << ": " << text_ << " (invocation time: " << elapsed << " ms)");
    else
        LOG_INFO(name << ": " << text_ << " (invocation time: " << elapsed << " ms)");
}

bool AtHelper::AtHelperLogger::Writes(bool failed) const
{
    return logLevel_ != AT_LOG_LEVEL_None && (failed || logLevel_ == AT_LOG_LEVEL_All);
}

void AtHelper::AtHelperLogger::SetOutcome(QString const& text, bool failed)
{
    text_ = text;
    failed_ = failed;
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
