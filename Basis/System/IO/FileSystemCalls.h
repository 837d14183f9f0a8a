#pragma once

#include <QString>

#include <cstddef>

namespace Zorv {
namespace System {
namespace IO {

// Small POSIX helpers shared by the file and directory operations.

// Owns an open file descriptor; -1 when the open failed.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;

    bool IsValid() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes now and tells whether the close succeeded.
    bool Close();

private:
    int fd_;
};

// Any kind of entry; symbolic links are followed, so a dangling link is absent.
bool EntryExists(QString const& path);

// Moves an entry; fails when the new name already exists.
bool RenameWithoutReplacing(QString const& from, QString const& to);

// Writes everything, resuming after short writes and signals.
bool WriteFully(int fd, char const* data, size_t count);

} // namespace IO
} // namespace System
} // namespace Zorv
