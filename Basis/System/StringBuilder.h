#pragma once

#include <QString>
#include <string>

namespace Zorv {
namespace System {

class Version;

// Appending text builder with the system's text forms of values, line ends and
// indentation. Logs, assertion reports and text reports are built with it.
class StringBuilder
{
public:
    StringBuilder();

    void Clear();
    int GetLength() const { return text_.length(); }
    operator QString const&() const { return text_; }
    QString const& ToString() const { return text_; }

    void IncreaseIndentation() { ++indentation_; }
    void DecreaseIndentation() { --indentation_; }
    void OutputTabs();

    StringBuilder& WriteLine();
    StringBuilder& Append(char const* data, int length);
    StringBuilder& Remove(int position, int count);

    StringBuilder& operator<<(QString const& value);
    StringBuilder& operator<<(char const* value);
    StringBuilder& operator<<(std::string const& value);
    StringBuilder& operator<<(char value);
    StringBuilder& operator<<(bool value);
    StringBuilder& operator<<(int value);
    StringBuilder& operator<<(unsigned int value);
    StringBuilder& operator<<(long value);
    StringBuilder& operator<<(unsigned long value);
    StringBuilder& operator<<(long long value);
    StringBuilder& operator<<(unsigned long long value);
    StringBuilder& operator<<(float value);
    StringBuilder& operator<<(double value);
    StringBuilder& operator<<(Version const& value);

private:
    QString lineEnd_;
    QString indentationUnit_;
    QString text_;
    bool atLineStart_;
    int indentation_;
};

} // namespace System
} // namespace Zorv
