#pragma once

#include <QFileInfo>
#include <QString>

namespace Zorv {
namespace Testing {

// A skin manager's library file name while the object lives; the name before
// is put back after, so that a later test loads the skin it expects.
template <typename Manager>
class ScopedSkinFileName
{
public:
    explicit ScopedSkinFileName(QString const& fileName) : kept_(QFileInfo(Manager::GetLibraryPath()).fileName())
    {
        Manager::SetLibraryFileName(fileName);
    }

    ~ScopedSkinFileName() { Manager::SetLibraryFileName(kept_); }

    ScopedSkinFileName(ScopedSkinFileName const&) = delete;
    ScopedSkinFileName& operator=(ScopedSkinFileName const&) = delete;

private:
    QString const kept_;
};

} // namespace Testing
} // namespace Zorv
