// Reads arbitrary bytes as a sequence of wire values; the first byte of each
// step picks the type. Every failure must be a SerializationException.
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Version.h"

#include <cstddef>
#include <cstdint>

using namespace Zorv::Communication;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ProtocolMessage message;
    message.AppendBuffer(reinterpret_cast<char const*>(data), static_cast<int>(size));
    try
    {
        // Each pass takes its selector byte before any value, so even a value that reads nothing
        // cannot keep the loop going for ever.
        while (message.GetBufferLen() > 0)
        {
            unsigned char selector = 0;
            message >> selector;
            // The remainder maps all 256 selectors to a type: 23 reads a QStringList (23 % 10 =
            // 3), and 9 or 19 reads a Version through the default.
            switch (selector % 10)
            {
            case 0: { int v; message >> v; break; }
            case 1: { QString v; message >> v; break; }
            case 2: { QByteArray v; message >> v; break; }
            case 3: { QStringList v; message >> v; break; }
            case 4: { QRect v; message >> v; break; }
            case 5: { QList<double> v; message >> v; break; }
            case 6: { QMap<QString, int> v; message >> v; break; }
            case 7: { QVector<QVector<short>> v; message >> v; break; }
            case 8: { Zorv::System::DateTime v; message >> v; break; }
            default: { Zorv::System::Version v; message >> v; break; }
            }
        }
    }
    catch (SerializationException const&)
    {
    }
    return 0;
}
