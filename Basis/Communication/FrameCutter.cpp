#include "Basis/Communication/FrameCutter.h"

#include <cstring>

namespace Zorv {
namespace Communication {

namespace {

int ReadLength(char const* header)
{
    int length = 0;
    std::memcpy(&length, header, sizeof length);
    return length;
}

bool IsLengthAllowed(int length)
{
    return length >= 0 && length <= FrameCutter::MaxFrameLength;
}

} // namespace

FrameCutter::FrameCutter() : buffer_(new char[InitialCapacity]), capacity_(InitialCapacity), held_(0) {}

int FrameCutter::GetAnnouncedLength() const
{
    return held_ >= HeaderLength ? ReadLength(buffer_.get()) : 0;
}

FrameCutter::Outcome FrameCutter::Cut(int count, FrameHandler const& handler)
{
    held_ += count;
    Outcome outcome = Outcome::WaitingForMore;
    int offset = 0;
    while (held_ - offset >= HeaderLength)
    {
        int const length = ReadLength(buffer_.get() + offset);
        if (!IsLengthAllowed(length))
        {
            outcome = Outcome::BadLength;
            break;
        }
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
    if (outcome == Outcome::WaitingForMore && held_ >= HeaderLength)
    {
        int const frameEnd = HeaderLength + GetAnnouncedLength();
        if (capacity_ < frameEnd)
            Grow(frameEnd);
    }
    return outcome;
}

void FrameCutter::Grow(int capacity)
{
    std::unique_ptr<char[]> grown(new char[static_cast<size_t>(capacity)]);
    std::memcpy(grown.get(), buffer_.get(), static_cast<size_t>(held_));
    buffer_ = std::move(grown);
    capacity_ = capacity;
}

} // namespace Communication
} // namespace Zorv
