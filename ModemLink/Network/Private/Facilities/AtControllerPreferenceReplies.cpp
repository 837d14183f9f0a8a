// Readings of the families' mode-preference replies and the commands that change it.
#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {
namespace AtControllerReplies {

namespace {

PreferenceReading Preference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    PreferenceReading reading;
    reading.isRead = true;
    reading.preference = preference;
    return reading;
}

PreferenceReading Warning(QString const& text, bool isUnconditional = false)
{
    PreferenceReading reading;
    reading.note.level = Note::Warning;
    reading.note.text = text;
    reading.isNoteUnconditional = isUnconditional;
    return reading;
}

// Per preference 1 to 6: 2gOnly, 3gOnly, LteOnly, 2gPreferred, 3gPreferred, LtePreferred.
char const* const AcquisitionOrders[] = {"01", "02", "03", "010302", "020301", "030201"};
char const* const SyscfgPairs[] = {"13,1", "14,2", "14,2", "2,1", "2,2", "2,2"};
char const* const ZsntValues[] = {"1,0,0", "2,0,0", "2,0,0", "0,0,1", "0,0,2", "0,0,2"};
char const* const IpsysValues[] = {"0", "1", "1", "2", "3", "3"};
char const* const SysselValues[] = {"1,0", "2,0", "5,0", "0,2", "0,1", "0,0"};

} // namespace

PreferenceReading ReadAcquisitionOrder(QString const& order, char const* reply)
{
    static QList<QPair<char const*, DEVICE_CONNECTION_MODE_PREFERENCE>> const exact{
        {"01", DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly},
        {"02", DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly},
        {"03", DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly}};
    static QList<QPair<char const*, DEVICE_CONNECTION_MODE_PREFERENCE>> const leading{
        {"01", DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred},
        {"02", DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred},
        {"03", DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred},
        {"00", DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred}};
    for (auto const& entry : exact)
    {
        if (order == entry.first)
            return Preference(entry.second);
    }
    for (auto const& entry : leading)
    {
        if (order.startsWith(entry.first))
            return Preference(entry.second);
    }
    return Warning(QString("Unknown value from %1: %2").arg(reply, order));
}

PreferenceReading ReadSyscfg(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    int mode = 0;
    int order = 0;
    if (fields.size() < 2 || !ReadNumber(fields.at(0), &mode) || !ReadNumber(fields.at(1), &order))
        return PreferenceReading();
    if (mode == 13 && order == 1)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    if (mode == 14 && order == 2)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    if (mode == 2 && order == 1)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred);
    if (mode == 2 && order == 2)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred);
    return Warning(QString("Unknown pair of values from SYSCFG: %1, %2").arg(mode).arg(order));
}

PreferenceReading ReadZsnt(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    int mode = 0;
    int acquisition = 0;
    if (fields.size() < 3 || !ReadNumber(fields.at(0), &mode) || !ReadNumber(fields.at(2), &acquisition))
        return PreferenceReading();
    if (mode == 1)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    if (mode == 2)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    if (mode == 0 && acquisition == 1)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred);
    if (mode == 0 && (acquisition == 2 || acquisition == 0))
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred);
    return Warning("Unknown value from ZSNT: " + remainder);
}

PreferenceReading ReadIpsys(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    int mode = 0;
    if (fields.size() < 2 || !ReadNumber(fields.at(0), &mode))
        return PreferenceReading();
    switch (mode)
    {
    case 0:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    case 1:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    case 2:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred);
    case 3:
    case 5:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred);
    default:
        return Warning("Unknown value from IPSYS: " + remainder);
    }
}

PreferenceReading ReadSyssel(QString const& remainder)
{
    QStringList const fields = SplitFields(remainder);
    if (fields.size() < 3)
        return Warning("Not enough parameters  from SYSSEL: " + fields.join("; "), true);
    int mode = 0;
    int preference = 0;
    if (!ReadNumber(fields.at(1), &mode) || !ReadNumber(fields.at(2), &preference))
        return Warning("values from SYSSEL are not int: " + fields.join("; "));
    if (mode == 5)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    if (mode == 2)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    if (mode == 1)
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    switch (preference)
    {
    case 0:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
    case 1:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred);
    case 2:
        return Preference(DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred);
    default:
        return Warning("unknown values from SYSSEL: " + fields.join("; "));
    }
}

QStringList PreferenceCommands(AT_DEVICE_MODEL model, int preference)
{
    if (preference < DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly ||
        preference > DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred)
        return QStringList();
    int const row = preference - 1;
    switch (model)
    {
    case AT_DEVICE_MODEL_Huawei:
        return {QString("AT^SYSCFGEX=\"%1\",3fffffff,1,2,7fffffffffffffff,\"\",\"\"").arg(AcquisitionOrders[row]),
                QString("AT^SYSCFG=%1,3fffffff,2,4").arg(SyscfgPairs[row])};
    case AT_DEVICE_MODEL_Vad:
        return {QString("AT+ZSNT=%1").arg(ZsntValues[row])};
    case AT_DEVICE_MODEL_VadIcera:
        return {QString("AT%IPSYS=%1").arg(IpsysValues[row])};
    case AT_DEVICE_MODEL_ZjtMarlo:
        return {QString("AT^QCNCFG=\"%1\"").arg(AcquisitionOrders[row])};
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
    case AT_DEVICE_MODEL_AlcatelOneTouch:
        return {QString("AT+SYSSEL=,%1,0").arg(SysselValues[row])};
    default:
        return QStringList();
    }
}

} // namespace AtControllerReplies
} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
