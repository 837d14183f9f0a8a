#pragma once

#include <QString>

namespace Zorv {
namespace System {

// A shared library opened by path with every symbol bound at once.
class DynamicLibrary
{
public:
    DynamicLibrary();
    explicit DynamicLibrary(QString const& path);
    virtual ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary const&) = delete;
    DynamicLibrary& operator=(DynamicLibrary const&) = delete;

    bool Load(QString const& path);
    // Closes the library whatever the auto-unload setting.
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    bool IsAutoUnload() const { return autoUnload_; }
    void SetAutoUnload(bool autoUnload) { autoUnload_ = autoUnload; }

    // Null when nothing is loaded or the library has no such entry point.
    void* GetSymbol(char const* name) const;

private:
    bool autoUnload_;
    void* handle_;
};

} // namespace System
} // namespace Zorv
