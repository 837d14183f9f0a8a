#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace Zorv {

// The files a stop that ends around a held call must still write: a save
// held in the kernel is killed with the process once its call returns, so
// what it was to write goes to a small child of the process, which writes it
// when the folder lets it and ends.
class HeldLastWrites
{
public:
    // The bytes a file must still get, and its path; empty bytes when none.
    using Source = std::function<QByteArray(QString* path)>;

    static void Add(Source const& source);
    // Once the stop has saved by itself: no source is asked after this.
    static void Clear();
    // At a held end, before the descriptors close: forks the child that
    // writes what the sources give, each through a sibling renamed over it.
    static void WriteInChild();
};

} // namespace Zorv
