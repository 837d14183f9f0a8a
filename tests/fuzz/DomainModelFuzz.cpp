// Feeds arbitrary bytes to the message and record readers: a failure must be a
// SerializationException, never a crash or the integer that ends a reader.
#include "tests/fuzz/DomainModelReaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    Zorv::Communication::ProtocolMessage message;
    message.AppendBuffer(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    try
    {
        Zorv::Testing::ReadDomainModel(data[0], message);
    }
    catch (Zorv::Communication::SerializationException const&)
    {
    }
    return 0;
}
