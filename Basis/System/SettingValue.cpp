#include "Basis/System/SettingValue.h"

namespace Zorv {
namespace System {

namespace {

QString const BooleanTag("bool:");
QString const DwordTag("dword:");
QString const QwordTag("qword:");
QString const StringTag("string:");

// Unsigned text as written, or a signed one from a hand-edited file.
bool ParseBits(QString const& text, int bits, uint64_t& value)
{
    bool ok = false;
    value = text.toULongLong(&ok);
    if (ok)
        return bits == 64 || value <= UINT32_MAX;
    int64_t const signedValue = text.toLongLong(&ok);
    if (!ok || (bits == 32 && signedValue < INT32_MIN))
        return false;
    value = static_cast<uint64_t>(signedValue);
    return true;
}

} // namespace

QString SettingValue::From(bool value)
{
    return BooleanTag + (value ? "true" : "false");
}

QString SettingValue::From(int32_t value)
{
    return DwordTag + QString::number(static_cast<uint32_t>(value));
}

QString SettingValue::From(int64_t value)
{
    return QwordTag + QString::number(static_cast<quint64>(value));
}

QString SettingValue::From(QString const& value)
{
    return StringTag + value;
}

bool SettingValue::To(QString const& stored, bool& value)
{
    if (stored == BooleanTag + "true" || stored == BooleanTag + "false")
    {
        value = stored.endsWith("true");
        return true;
    }
    return false;
}

bool SettingValue::To(QString const& stored, int32_t& value)
{
    int64_t wide = 0;
    if (!To(stored, wide))
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
    return true;
}

bool SettingValue::To(QString const& stored, int64_t& value)
{
    uint64_t bits = 0;
    if (stored.startsWith(DwordTag) && ParseBits(stored.mid(DwordTag.size()), 32, bits))
    {
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    if (stored.startsWith(QwordTag) && ParseBits(stored.mid(QwordTag.size()), 64, bits))
    {
        value = static_cast<int64_t>(bits);
        return true;
    }
    return false;
}

bool SettingValue::To(QString const& stored, QString& value)
{
    if (stored.startsWith(StringTag))
    {
        value = stored.mid(StringTag.size());
        return true;
    }
    bool const tagged = stored.startsWith(BooleanTag) || stored.startsWith(DwordTag) || stored.startsWith(QwordTag);
    if (tagged)
        return false;
    value = stored;
    return true;
}

} // namespace System
} // namespace Zorv
