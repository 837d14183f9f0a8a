#pragma once

#include <QString>

namespace Zorv {
namespace Testing {

// Points the process log at a fresh file under the test root and enables it;
// restores the previous settings afterwards.
class LogCapture
{
public:
    explicit LogCapture(int maxSize = 2097152);
    ~LogCapture();
    LogCapture(LogCapture const&) = delete;
    LogCapture& operator=(LogCapture const&) = delete;

    QString const& GetPath() const { return path_; }
    QString ReadAll() const;

private:
    QString path_;
    QString previousFile_;
    bool previousEnabled_;
};

} // namespace Testing
} // namespace Zorv
