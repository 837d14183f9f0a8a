#pragma once

#include <cstdint>

namespace Zorv {
namespace System {
namespace IO {

// Abstract byte stream; kept for interface compatibility, nothing derives from it yet.
class Stream
{
public:
    virtual ~Stream() {}
    virtual void Dispose() {}
    virtual void Flush() {}

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual int64_t GetLength() const = 0;
    virtual void SetLength(int64_t length) = 0;
    virtual int64_t GetPosition() const = 0;
    virtual void SetPosition(int64_t position) = 0;
    virtual int Read(char* buffer, int count) = 0;
    virtual void Write(char const* buffer, int count) = 0;
};

} // namespace IO
} // namespace System
} // namespace Zorv
