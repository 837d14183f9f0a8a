#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <functional>
#include <memory>

namespace Zorv {
namespace Communication {

// The largest frame each end of a link takes, per direction: a length above
// it (or below 0) closes the connection, and a sender refuses a bigger frame.
struct FrameLimits
{
    // What the agent and the troubleshooter read from the service: the
    // message-store push at the handshake is the largest frame there is.
    static constexpr int FromService = 64 * 1024 * 1024;
    // What the service reads from agents and troubleshooters: calls with
    // short arguments, an SMS text or a profile the largest, with room.
    static constexpr int ToService = 1024 * 1024;
    // Both ways on the device-emulator link: property values, SMS and PDUs.
    static constexpr int DeviceEmulatorLink = 8 * 1024 * 1024;
    // Links without a rule of their own (tools, the test executor).
    static constexpr int Largest = FromService;

    int receive = Largest;
    int send = Largest;

    // The service's end of an agent or troubleshooter pipe, and the peer's end.
    static FrameLimits ServiceEnd() { return FrameLimits{ToService, FromService}; }
    static FrameLimits PeerEnd() { return FrameLimits{FromService, ToService}; }
    // Either end of the device-emulator link.
    static FrameLimits DeviceEmulatorEnd() { return FrameLimits{DeviceEmulatorLink, DeviceEmulatorLink}; }
};

// Cuts a received byte stream into frames: a 32-bit little-endian payload
// length, then the payload. Knows nothing of sockets: the owner receives into
// GetFreeSpace() and reports the count to Cut().
class FrameCutter
{
public:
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

    // Anything longer (or negative) means the stream cannot be trusted any more.
    void SetMaxFrameLength(int length) { maxFrameLength_ = length; }
    int GetMaxFrameLength() const { return maxFrameLength_; }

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
    int maxFrameLength_;
};

} // namespace Communication
} // namespace Zorv
