// The signal thresholds are kept as scrambled words, so that a hand-edited
// preferences file cannot make a model accept just any network.
#include "Service/ServiceSettings.h"

#include "Basis/System/Settings.h"

#include <algorithm>

namespace Zorv {

using System::Settings;

namespace {

int32_t const Offset = 7;
uint32_t const Multiplier = 40503u;
int32_t const QualityCap = 15;
int32_t const StrengthCap = -90;

// Words already stored decode only with the mask, Offset and Multiplier they were written with;
// changing one of these alters every saved threshold.
struct ThresholdFamily
{
    char const* key;
    uint32_t mask;
    int32_t defaultThreshold;
    int32_t cap;
};

ThresholdFamily const Quality{"SQVT_%0", 0x5A17C3E9u, -3, QualityCap};
ThresholdFamily const Strength{"SLVT_%0", 0x2C6B9F14u, -110, StrengthCap};

// Quality -3: 7 - (-3) = 10, times 40503 is 405030, then the mask is applied.
uint32_t Scramble(ThresholdFamily const& family, int32_t threshold)
{
    uint32_t const difference = static_cast<uint32_t>(Offset) - static_cast<uint32_t>(threshold);
    return (difference * Multiplier) ^ family.mask;
}

// Undoes Scramble, then caps: 405030 / 40503 = 10 and 7 - 10 = -3. The division is signed so that
// thresholds above 7 work: 15 gives -8, and 7 + 8 = 15. Differences beyond 53020 either way
// overflow 32 bits and do not come back.
int32_t Unscramble(ThresholdFamily const& family, uint32_t word)
{
    int32_t const product = static_cast<int32_t>(word ^ family.mask);
    int32_t const quotient = product / static_cast<int32_t>(Multiplier);
    return std::min(Offset - quotient, family.cap);
}

QString KeyFor(ThresholdFamily const& family, QString const& text)
{
    return QString::fromLatin1(family.key).replace("%0", text);
}

int32_t Get(ThresholdFamily const& family, QString const& text)
{
    // The default is scrambled too, so a missing key takes the same path as a stored word.
    uint32_t const defaultWord = Scramble(family, family.defaultThreshold);
    return Unscramble(family, Settings::GetGlobalDword(KeyFor(family, text), defaultWord));
}

void Set(ThresholdFamily const& family, int32_t threshold, QString const& text)
{
    // Stored uncapped: a quality of 20 is kept as 20 but reads as 15.
    Settings::SetGlobalDword(KeyFor(family, text), Scramble(family, threshold));
}

} // namespace

int32_t ServiceSettings::GetSignalQualityThreshold(QString const& text)
{
    return Get(Quality, text);
}

void ServiceSettings::SetSignalQualityThreshold(int32_t threshold, QString const& text)
{
    Set(Quality, threshold, text);
}

int32_t ServiceSettings::GetSignalStrengthThreshold(QString const& text)
{
    return Get(Strength, text);
}

void ServiceSettings::SetSignalStrengthThreshold(int32_t threshold, QString const& text)
{
    Set(Strength, threshold, text);
}

} // namespace Zorv
