#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <functional>
#include <memory>

namespace Zorv {
namespace Communication {

// Cuts a received byte stream into frames: a 32-bit little-endian payload
// length, then the payload. Knows nothing of sockets: the owner receives into
// GetFreeSpace() and reports the count to Cut().
class FrameCutter
{
public:
    // Well above the largest legitimate frame; anything longer (or negative)
    // means the stream cannot be trusted any more.
    static constexpr int MaxFrameLength = 64 * 1024 * 1024;
    static constexpr int HeaderLength = 4;
    static constexpr int InitialCapacity = 128;
    // While receives keep filling the buffer it grows up to this (or to the
    // frame in progress), so that one receive takes several small frames.
    static constexpr int ReceiveWindow = 16 * 1024;
    // A buffer grown past this goes back to its initial size once it holds
    // no frame in progress.
    static constexpr int ShrinkAbove = 64 * 1024;

    enum class Outcome
    {
        WaitingForMore,
        Stopped,   // the frame handler asked to stop
        BadLength  // the announced length is out of range
    };

    // Called with each complete frame's payload; false stops cutting.
    using FrameHandler = std::function<bool(ProtocolMessage&)>;

    FrameCutter();

    // Room after the bytes held; never empty. The buffer grows only when a
    // receive filled it (at most doubling), so an announced length alone
    // allocates nothing.
    char* GetFreeSpace() { return buffer_.get() + held_; }
    int GetFreeSize() const { return capacity_ - held_; }

    // Takes count bytes written at GetFreeSpace() and hands every complete
    // frame to the handler, in order.
    Outcome Cut(int count, FrameHandler const& handler);

    int GetCapacity() const { return capacity_; }
    int GetHeldLength() const { return held_; }
    // The length field of the frame in progress (the offending one after BadLength).
    int GetAnnouncedLength() const;

    // Tests make growth fail as an exhausted heap would; null restores new[].
    // The function returns memory from new[] or throws.
    using AllocateFunction = char* (*)(size_t size);
    static void SetAllocateFunction(AllocateFunction allocate);

private:
    void Resize(int capacity);

    std::unique_ptr<char[]> buffer_;
    int capacity_;
    int held_;
};

} // namespace Communication
} // namespace Zorv
