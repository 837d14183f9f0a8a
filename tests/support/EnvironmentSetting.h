#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Zorv {
namespace Testing {

// Sets an environment variable for one scope and puts back what was there,
// including "not set": the environment is the process's, shared by the tests
// that run in it.
class EnvironmentSetting
{
public:
    EnvironmentSetting(char const* name, QByteArray const& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentSetting()
    {
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentSetting(EnvironmentSetting const&) = delete;
    EnvironmentSetting& operator=(EnvironmentSetting const&) = delete;

private:
    char const* name_;
    bool wasSet_;
    QByteArray previous_;
};

} // namespace Testing
} // namespace Zorv
