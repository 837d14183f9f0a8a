#pragma once

#include <QFontDatabase>
#include <QString>
#include <vector>

namespace Zorv {
namespace Testing {

// Fonts in Qt's process-wide font database while the object lives: removed
// again after, so that a later test resolves its families without them.
class ScopedApplicationFonts
{
public:
    ScopedApplicationFonts() = default;
    ScopedApplicationFonts(ScopedApplicationFonts const&) = delete;
    ScopedApplicationFonts& operator=(ScopedApplicationFonts const&) = delete;

    ~ScopedApplicationFonts()
    {
        for (int id : ids_)
            QFontDatabase::removeApplicationFont(id);
    }

    // The font's id, or -1 when Qt refuses the file.
    int Add(QString const& file)
    {
        int const id = QFontDatabase::addApplicationFont(file);
        if (id >= 0)
            ids_.push_back(id);
        return id;
    }

private:
    std::vector<int> ids_;
};

} // namespace Testing
} // namespace Zorv
