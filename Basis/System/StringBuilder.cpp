#include "Basis/System/StringBuilder.h"

#include "Basis/System/Version.h"

#include <cstdio>

namespace Zorv {
namespace System {

StringBuilder::StringBuilder()
    : lineEnd_("\n"), indentationUnit_("  "), atLineStart_(true), indentation_(0)
{
}

void StringBuilder::Clear()
{
    text_.clear();
    atLineStart_ = true;
    indentation_ = 0;
}

void StringBuilder::OutputTabs()
{
    if (!atLineStart_)
        return;
    if (!indentationUnit_.isEmpty())
    {
        for (int i = 0; i < indentation_; ++i)
            text_ += indentationUnit_;
    }
    atLineStart_ = false;
}

StringBuilder& StringBuilder::WriteLine()
{
    OutputTabs();
    text_ += lineEnd_;
    atLineStart_ = true;
    return *this;
}

StringBuilder& StringBuilder::Append(char const* data, int length)
{
    OutputTabs();
    text_ += QString::fromUtf8(data, length);
    return *this;
}

StringBuilder& StringBuilder::Remove(int position, int count)
{
    text_.remove(position, count);
    atLineStart_ = false;
    return *this;
}

StringBuilder& StringBuilder::operator<<(QString const& value)
{
    OutputTabs();
    text_ += value;
    return *this;
}

StringBuilder& StringBuilder::operator<<(char const* value)
{
    OutputTabs();
    if (value != nullptr)
        text_ += QString::fromLatin1(value);
    return *this;
}

StringBuilder& StringBuilder::operator<<(std::string const& value)
{
    return *this << value.c_str();
}

StringBuilder& StringBuilder::operator<<(char value)
{
    OutputTabs();
    text_ += QChar::fromLatin1(value);
    return *this;
}

StringBuilder& StringBuilder::operator<<(bool value)
{
    return *this << (value ? "True" : "False");
}

StringBuilder& StringBuilder::operator<<(int value)
{
    return *this << static_cast<long long>(value);
}

StringBuilder& StringBuilder::operator<<(unsigned int value)
{
    return *this << static_cast<unsigned long long>(value);
}

StringBuilder& StringBuilder::operator<<(long value)
{
    return *this << static_cast<long long>(value);
}

StringBuilder& StringBuilder::operator<<(unsigned long value)
{
    return *this << static_cast<unsigned long long>(value);
}

StringBuilder& StringBuilder::operator<<(long long value)
{
    OutputTabs();
    text_ += QString::number(value);
    return *this;
}

StringBuilder& StringBuilder::operator<<(unsigned long long value)
{
    OutputTabs();
    text_ += QString::number(value);
    return *this;
}

StringBuilder& StringBuilder::operator<<(float value)
{
    return *this << static_cast<double>(value);
}

StringBuilder& StringBuilder::operator<<(double value)
{
    // printf's %g: 6 significant digits, trailing zeros dropped, "e+06" exponents.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return *this << buffer;
}

StringBuilder& StringBuilder::operator<<(Version const& value)
{
    return *this << value.ToString();
}

} // namespace System
} // namespace Zorv
