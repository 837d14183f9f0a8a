#pragma once

#include <QString>

namespace Zorv {
namespace Testing {

// A fresh, short VELANTA_ROOT (/tmp/vr.XXXXXX) for the lifetime of the object;
// the previous value is restored and the folder removed afterwards.
class TestRoot
{
public:
    TestRoot();
    ~TestRoot();
    TestRoot(TestRoot const&) = delete;
    TestRoot& operator=(TestRoot const&) = delete;

    QString const& GetPath() const { return path_; }

private:
    QString path_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Folder holding the built programs and libraries (test tools included).
QString GetBuildBinaryDirectory();

} // namespace Testing
} // namespace Zorv
