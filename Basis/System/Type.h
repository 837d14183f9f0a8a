#pragma once

#include <QString>
#include <string>
#include <typeinfo>

namespace Zorv {
namespace System {

// Short class names for log lines and thread names.
class Type
{
public:
    // A pointer into name past the last "::" outside template brackets.
    static char const* ConvertFullNameToShort(char const* name);

    static std::string Demangle(char const* mangledName);
    static QString GetShortName(std::type_info const& type);

    template <typename T>
    static QString GetShortName()
    {
        return GetShortName(typeid(T));
    }
};

} // namespace System
} // namespace Zorv
