#include "Basis/System/Guid.h"

#include <QRandomGenerator>
#include <QUuid>
#include <atomic>
#include <cstring>
#include <pthread.h>

namespace Zorv {
namespace System {

namespace {

std::array<uint8_t, 16> BytesOf(QUuid const& uuid)
{
    std::array<uint8_t, 16> bytes{};
    QByteArray const raw = uuid.toRfc4122();
    std::memcpy(bytes.data(), raw.constData(), bytes.size());
    return bytes;
}

// Counts forks, so that a child never repeats its parent's identifiers.
std::atomic<unsigned> processGeneration{1};
int const forkHandlerInstalled = pthread_atfork(nullptr, nullptr, [] { processGeneration.fetch_add(1); });

} // namespace

Guid::Guid() : bytes_{}
{
}

Guid::Guid(QString const& text) : bytes_(BytesOf(QUuid(text)))
{
}

Guid Guid::Generate()
{
    // Identifiers need uniqueness, not secrecy: a generator per thread seeded
    // from the system's source (again in a forked child) costs nanoseconds,
    // where the system source costs a microsecond per identifier.
    Q_UNUSED(forkHandlerInstalled);
    thread_local QRandomGenerator generator;
    thread_local unsigned seededInGeneration = 0;
    unsigned const generation = processGeneration.load(std::memory_order_relaxed);
    if (seededInGeneration != generation)
    {
        std::array<quint32, 8> seed{};
        QRandomGenerator::system()->fillRange(seed.data(), static_cast<qsizetype>(seed.size()));
        generator = QRandomGenerator(seed.data(), static_cast<qsizetype>(seed.size()));
        seededInGeneration = generation;
    }
    std::array<quint32, 4> random{};
    generator.fillRange(random.data(), static_cast<qsizetype>(random.size()));
    Guid guid;
    std::memcpy(guid.bytes_.data(), random.data(), guid.bytes_.size());
    guid.bytes_[6] = static_cast<uint8_t>((guid.bytes_[6] & 0x0F) | 0x40); // version 4: random
    guid.bytes_[8] = static_cast<uint8_t>((guid.bytes_[8] & 0x3F) | 0x80); // RFC 4122 variant
    return guid;
}

QString Guid::ToString() const
{
    QByteArray const raw(reinterpret_cast<char const*>(bytes_.data()), static_cast<int>(bytes_.size()));
    return QUuid::fromRfc4122(raw).toString(QUuid::WithoutBraces);
}

bool Guid::IsEmpty() const
{
    return *this == Guid();
}

} // namespace System
} // namespace Zorv
