#pragma once

#include <QString>

#include <functional>

namespace Zorv {
namespace System {
namespace IO {

// Deletes a folder and everything in it, however deep, through descriptors of
// the folders themselves, one open at a time: a link is removed, never
// followed, a name swapped for a link while the walk runs is removed as the
// link, a folder moved away meanwhile ends the walk, and so does a mount
// point, which it never goes into; so it never leaves the folder it started
// in. An absent folder is no error; failures throw IOException.
void RemoveTree(QString const& path);

// Removes what stands at the path the same way: a file, a link (never
// followed) or a folder with all it holds. The question is asked between
// entries, and true stops the walk at once, leaving what is not removed yet:
// false then. Failures throw IOException.
bool RemoveEntryUnlessStopped(QString const& path, std::function<bool()> const& isStopped);

// Called with an entry's path after the walk has listed it as a folder and
// before it opens it; for tests that swap the entry in that gap. Empty: none.
void SetTreeRemovalOpenHook(std::function<void(QString const& path)> hook);

} // namespace IO
} // namespace System
} // namespace Zorv
