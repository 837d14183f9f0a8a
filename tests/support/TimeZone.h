#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace Zorv {
namespace Testing {

// Switches the process time zone (TZ) for one scope and puts back what was
// there, including "not set".
class TimeZone
{
public:
    explicit TimeZone(char const* zone) : wasSet_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ"))
    {
        Switch(zone);
    }
    ~TimeZone()
    {
        if (wasSet_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZone(TimeZone const&) = delete;
    TimeZone& operator=(TimeZone const&) = delete;

    void Switch(char const* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

private:
    bool wasSet_;
    QByteArray previous_;
};

} // namespace Testing
} // namespace Zorv
