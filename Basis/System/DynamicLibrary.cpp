#include "Basis/System/DynamicLibrary.h"

#include "Basis/System/Logger.h"

#include <QFile>
#include <dlfcn.h>

namespace Zorv {
namespace System {

DynamicLibrary::DynamicLibrary() : autoUnload_(true), handle_(nullptr)
{
}

DynamicLibrary::DynamicLibrary(QString const& path) : DynamicLibrary()
{
    Load(path);
}

DynamicLibrary::~DynamicLibrary()
{
    if (autoUnload_)
        Unload();
}

bool DynamicLibrary::Load(QString const& path)
{
    // Without auto-unload the old library deliberately stays mapped.
    if (autoUnload_)
        Unload();
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
    if (handle_ == nullptr)
    {
        char const* error = dlerror();
        LOG_ERROR("Failed to load: " << path << ", error: '" << (error != nullptr ? error : "") << "'");
    }
    return handle_ != nullptr;
}

void DynamicLibrary::Unload()
{
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::GetSymbol(char const* name) const
{
    if (handle_ == nullptr)
        return nullptr;
    return dlsym(handle_, name);
}

} // namespace System
} // namespace Zorv
