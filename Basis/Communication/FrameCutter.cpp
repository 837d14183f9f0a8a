/*
 * Collects received bytes in one buffer and cuts complete frames from its front. Each Cut()
 * delivers what is complete, moves the unfinished rest to the start and then adapts the buffer's
 * size, so the next receive finds free space behind the bytes held.
 */
#include "Basis/Communication/FrameCutter.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Zorv {
namespace Communication {

namespace {

int ReadLength(char const* header)
{
    int length = 0;
    // Copied bytewise because a header can start at any offset in the buffer, aligned or not.
    std::memcpy(&length, header, sizeof length);
    return length;
}

std::atomic<FrameCutter::AllocateFunction> allocateFunction{nullptr};

char* Allocate(size_t size)
{
    FrameCutter::AllocateFunction const allocate = allocateFunction.load();
    return allocate != nullptr ? allocate(size) : new char[size];
}

} // namespace

FrameCutter::FrameCutter()
    : buffer_(new char[InitialCapacity]), capacity_(InitialCapacity), held_(0), maxFrameLength_(FrameLimits::Largest)
{
}

int FrameCutter::GetAnnouncedLength() const
{
    // Cut() moves the frame in question to the start of the buffer before it returns, so the
    // length is read from there; 0 means the header is still incomplete.
    return held_ >= HeaderLength ? ReadLength(buffer_.get()) : 0;
}

FrameCutter::Outcome FrameCutter::Cut(int count, FrameHandler const& handler)
{
    held_ += count;
    bool const filled = held_ == capacity_;
    Outcome outcome = Outcome::WaitingForMore;
    int offset = 0;
    while (held_ - offset >= HeaderLength)
    {
        int const length = ReadLength(buffer_.get() + offset);
        if (length < 0 || length > maxFrameLength_)
        {
            outcome = Outcome::BadLength;
            break;
        }
        // The rest of this frame has yet to come; it stays in the buffer for the next call.
        if (held_ - offset - HeaderLength < length)
            break;
        ProtocolMessage message;
        message.AppendBuffer(buffer_.get() + offset + HeaderLength, length);
        offset += HeaderLength + length;
        if (!handler(message))
        {
            outcome = Outcome::Stopped;
            break;
        }
    }
    // One move per receive, however many frames it held.
    held_ -= offset;
    if (offset > 0 && held_ > 0)
        std::memmove(buffer_.get(), buffer_.get() + offset, static_cast<size_t>(held_));
    if (outcome != Outcome::WaitingForMore)
        return outcome;
    int const frameEnd = held_ >= HeaderLength ? HeaderLength + GetAnnouncedLength() : 0;
    if (filled)
    {
        // Only bytes that came make room for more: a peer that announces a
        // big frame and sends nothing costs nothing.
        int const limit = std::max(frameEnd, ReceiveWindow);
        // A full buffer of 128 bytes grows to 256, even if a frame of 1000 was announced. If it
        // does not grow here, the unfinished frame fits in it, so free space remains.
        if (capacity_ < limit)
            Resize(static_cast<int>(std::min<qint64>(limit, 2LL * capacity_)));
    }
    else if (held_ < HeaderLength && capacity_ > ShrinkAbove)
    {
        Resize(InitialCapacity);
    }
    return outcome;
}

void FrameCutter::Resize(int capacity)
{
    // Allocated before anything changes: if this throws, buffer and capacity are still the old
    // ones.
    std::unique_ptr<char[]> resized(Allocate(static_cast<size_t>(capacity)));
    std::memcpy(resized.get(), buffer_.get(), static_cast<size_t>(held_));
    buffer_ = std::move(resized);
    capacity_ = capacity;
}

void FrameCutter::SetAllocateFunction(AllocateFunction allocate)
{
    allocateFunction.store(allocate);
}

} // namespace Communication
} // namespace Zorv
