#pragma once

#include <QString>
#include <cstdint>

namespace Zorv {
namespace System {

// Typed values as settings files hold them: "bool:true", "dword:4294967295",
// "qword:18446744073709551615", "string:text"; text without one of these tags
// is a string. Both number kinds are numbers to either reader (the 32-bit reader
// keeps the low bits, the 64-bit reader extends a dword's sign), and only a value
// of the reader's kind counts: anything else gives the caller's default.
class SettingValue
{
public:
    static QString From(bool value);
    static QString From(int32_t value);
    static QString From(int64_t value);
    static QString From(QString const& value);
    // A literal would otherwise become a boolean.
    static QString From(char const* value) = delete;

    // False when the stored text is no value of that type.
    static bool To(QString const& stored, bool& value);
    static bool To(QString const& stored, int32_t& value);
    static bool To(QString const& stored, int64_t& value);
    static bool To(QString const& stored, QString& value);
};

} // namespace System
} // namespace Zorv
