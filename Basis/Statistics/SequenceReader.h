#pragma once

#include "Basis/Communication/ItemCount.h"
#include "Basis/Communication/ProtocolMessage.h"

#include <QVector>

namespace Zorv {
namespace Statistics {
namespace Private {

// The fewest bytes one item takes on the wire; it bounds what a count may claim.
template <typename T>
struct MinWireBytes
{
    static constexpr int Value = sizeof(T);
};

template <typename T>
struct MinWireBytes<QVector<T>>
{
    static constexpr int Value = 4;
};

template <typename T>
void ReadValue(Communication::ProtocolMessage& message, T& value);

// A count, then the items; the count is checked against the bytes left before
// room is reserved for it.
template <typename T>
void ReadValue(Communication::ProtocolMessage& message, QVector<T>& items)
{
    int const count = Communication::ReadItemCount(message, MinWireBytes<T>::Value, items);
    if (count < 1)
        return;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        items.append(T());
        ReadValue(message, items.last());
    }
}

template <typename T>
void ReadValue(Communication::ProtocolMessage& message, T& value)
{
    message >> value;
}

} // namespace Private
} // namespace Statistics
} // namespace Zorv
