#include "Basis/System/Type.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace Zorv {
namespace System {

char const* Type::ConvertFullNameToShort(char const* name)
{
    char const* start = name;
    int level = 0;
    for (char const* p = name; *p != '\0'; ++p)
    {
        if (*p == '<')
            ++level;
        else if (*p == '>')
            --level;
        else if (*p == ':' && level == 0)
            start = p + 1;
    }
    return start;
}

std::string Type::Demangle(char const* mangledName)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
}

QString Type::GetShortName(std::type_info const& type)
{
    std::string const full = Demangle(type.name());
    return QString::fromLatin1(ConvertFullNameToShort(full.c_str()));
}

} // namespace System
} // namespace Zorv
