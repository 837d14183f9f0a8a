#include "Basis/System/Guid.h"

#include <QUuid>
#include <cstring>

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

} // namespace

Guid::Guid() : bytes_{}
{
}

Guid::Guid(QString const& text) : bytes_(BytesOf(QUuid(text)))
{
}

Guid Guid::Generate()
{
    Guid guid;
    guid.bytes_ = BytesOf(QUuid::createUuid());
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
