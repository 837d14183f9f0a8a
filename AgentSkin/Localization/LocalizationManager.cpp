#include "AgentFrame/Localization/LocalizationManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

namespace {

using Text = LocalizationProperty LocalizationManager::*;

Text const MonthNames[] = {
    &LocalizationManager::MonthNames_January,   &LocalizationManager::MonthNames_February,
    &LocalizationManager::MonthNames_March,     &LocalizationManager::MonthNames_April,
    &LocalizationManager::MonthNames_May,       &LocalizationManager::MonthNames_June,
    &LocalizationManager::MonthNames_July,      &LocalizationManager::MonthNames_August,
    &LocalizationManager::MonthNames_September, &LocalizationManager::MonthNames_October,
    &LocalizationManager::MonthNames_November,  &LocalizationManager::MonthNames_December};

// Level 0 shares the words of level 1.
Text const SignalQualityTexts[] = {
    &LocalizationManager::StatusTooltip_SignalQualityText_1, &LocalizationManager::StatusTooltip_SignalQualityText_1,
    &LocalizationManager::StatusTooltip_SignalQualityText_2, &LocalizationManager::StatusTooltip_SignalQualityText_3,
    &LocalizationManager::StatusTooltip_SignalQualityText_4, &LocalizationManager::StatusTooltip_SignalQualityText_5};

// The registry hands out its shared data only through non-const properties.
QString CurrentText(LocalizationManager const* manager, Text text)
{
    return (const_cast<LocalizationManager*>(manager)->*text).GetData()->value;
}

} // namespace

LocalizationManager::LocalizationManager(LANGUAGE language) : LocalizationManagerBase(language)
{
}

LocalizationManager::~LocalizationManager() = default;

QString LocalizationManager::GetMonthName(int month) const
{
    if (month < 1 || month > 12)
        return QString();
    return CurrentText(this, MonthNames[month - 1]);
}

QString LocalizationManager::GetInvalidSignText()
{
    return QString(QChar(0x2014));
}

QString LocalizationManager::StatusTooltip_SignalQualityText(Network::SIGNAL_LEVEL level) const
{
    if (level < 0 || level > 5)
        UNEXPECTED_SWITCH_VALUE(level);
    return CurrentText(this, SignalQualityTexts[level]);
}

} // namespace Localization
} // namespace Zorv
