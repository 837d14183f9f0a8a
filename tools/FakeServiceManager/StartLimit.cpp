/*
 * Takes a unit's start limit from its unit file and then decides for each start whether it fits.
 * Read goes through the file line by line and replaces the default interval and burst where the
 * file names them. Allows then counts starts in a window that opens with the first counted start,
 * and Reset empties the count so that the next start opens a new window. The times come from the
 * caller, so the class reads no clock itself.
 */
#include "tools/FakeServiceManager/StartLimit.h"

#include <cstdlib>
#include <fstream>

namespace Zorv {
namespace Tools {

namespace {

std::string Trimmed(std::string const& text)
{
    // The carriage return is trimmed too, so a unit file with Windows line ends reads the same.
    std::string::size_type const first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A time span as systemd writes it ("10", "10s", "500ms", "2min"); false for
// any other form. 0 leaves the limit off; "infinity" is an interval that never
// ends, so that the count begins again only at reset-failed.
bool ReadSpan(std::string const& text, StartLimit::Clock::duration* span)
{
    // This comes before strtod, which would itself read "infinity" as a number that the range
    // check below refuses.
    if (text == "infinity")
    {
        *span = StartLimit::Clock::duration::max();
        return true;
    }
    char* end = nullptr;
    double const value = std::strtod(text.c_str(), &end);
    // What strtod left over is the unit: "500ms" gives 500 and "ms", so 500 * 1e6 = 5e8
    // nanoseconds. A compound span such as "1min 30s" leaves "min 30s", which matches no unit and
    // is refused.
    std::string const unit = Trimmed(end);
    double scale = 0;
    if (unit.empty() || unit == "s" || unit == "sec")
        scale = 1e9;
    else if (unit == "ms" || unit == "msec")
        scale = 1e6;
    else if (unit == "us" || unit == "usec")
        scale = 1e3;
    else if (unit == "m" || unit == "min")
        scale = 60e9;
    else if (unit == "h" || unit == "hr")
        scale = 3600e9;
    // Up to a year: no limit's interval is longer, and the product fits the clock.
    if (end == text.c_str() || scale == 0 || !(value >= 0 && value * scale <= 3.2e16))
        return false;
    *span = std::chrono::duration_cast<StartLimit::Clock::duration>(std::chrono::nanoseconds(
        static_cast<long long>(value * scale)));
    return true;
}

} // namespace

// Later assignments override earlier ones. The values are set as they are read, so a failure
// further down keeps those already taken.
bool StartLimit::Read(std::string const& unitFile, std::string* problem)
{
    std::ifstream file(unitFile);
    if (!file)
    {
        *problem = "cannot read " + unitFile;
        return false;
    }
    std::string section;
    for (std::string line; std::getline(file, line);)
    {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            section = line;
            continue;
        }
        std::string::size_type const equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string const key = Trimmed(line.substr(0, equals));
        std::string const value = Trimmed(line.substr(equals + 1));
        // Each spelling counts only in its own section; elsewhere the line is skipped like any
        // unknown key.
        bool const interval = (section == "[Unit]" && key == "StartLimitIntervalSec") ||
                              (section == "[Service]" && key == "StartLimitInterval");
        if (interval && !ReadSpan(value, &interval_))
        {
            *problem = "cannot read " + key + "=" + value;
            return false;
        }
        if (section == "[Unit]" && key == "StartLimitBurst")
        {
            char* end = nullptr;
            long const burst = std::strtol(value.c_str(), &end, 10);
            // The whole value must be a number: "5x" stops at the x and is refused. The upper
            // bound keeps the cast to unsigned exact.
            if (end == value.c_str() || *end != '\0' || burst < 0 || burst > 1000000)
            {
                *problem = "cannot read " + key + "=" + value;
                return false;
            }
            burst_ = static_cast<unsigned>(burst);
        }
    }
    return true;
}

bool StartLimit::Allows(Clock::time_point now)
{
    if (interval_ == Clock::duration::zero() || burst_ == 0)
        return true;
    // The window is fixed, not sliding. With 5 starts in 10 s, starts at 0, 1, 2, 3 and 4 s pass
    // and one at 10 s is still refused, since 10 is not above 10; just after that a new window
    // opens.
    if (count_ == 0 || now - begin_ > interval_)
    {
        begin_ = now;
        count_ = 0;
    }
    // A refused start is not counted and does not move the window, so repeated attempts do not
    // prolong the refusal.
    if (count_ >= burst_)
        return false;
    ++count_;
    return true;
}

std::string StartLimit::Describe() const
{
    if (interval_ == Clock::duration::max())
        return std::to_string(burst_) + " starts until reset-failed";
    return std::to_string(burst_) + " starts in " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(interval_).count()) + " ms";
}

} // namespace Tools
} // namespace Zorv
