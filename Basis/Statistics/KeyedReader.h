#pragma once

#include "Basis/Communication/ItemCount.h"

#include <QList>
#include <QMap>

namespace Zorv {
namespace Statistics {
namespace Private {

// A count, then that many items, each read into a fresh element appended to the list.
template <typename T>
Communication::ProtocolMessage& ReadList(Communication::ProtocolMessage& message, QList<T>& values, int minItemBytes)
{
    int const count = Communication::ReadItemCount(message, minItemBytes, values);
    for (int i = 0; i < count; ++i)
    {
        values.append(T());
        message >> values.last();
    }
    return message;
}

// A count, then key and record pairs; a later duplicate key wins.
template <typename T>
Communication::ProtocolMessage& ReadKeyed(Communication::ProtocolMessage& message, QMap<QString, T>& values,
                                          int minRecordBytes)
{
    int const count = Communication::ReadItemCount(message, 4 + minRecordBytes, values);
    for (int i = 0; i < count; ++i)
    {
        QString key;
        T record;
        message >> key >> record;
        values.insert(key, record);
    }
    return message;
}

} // namespace Private
} // namespace Statistics
} // namespace Zorv
