#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Statistics/SequenceReader.h"
#include "Basis/System/Assert.h"
#include "Basis/System/StringBuilder.h"

#include <QVector>

namespace Zorv {
namespace Statistics {

// Counts sample values into bins separated by fixed bounds: bin 0 below
// Bounds[0], bin k from Bounds[k-1] up to Bounds[k], the last at or above the last bound.
template <typename T>
class Histogram
{
public:
    QVector<T> Bounds;
    QVector<int> Bins;

    Histogram() : Bins(1, 0) {}
    explicit Histogram(QVector<T> const& bounds) { SetBounds(bounds); }

    // Bounds that do not increase are reported, never refused.
    void SetBounds(QVector<T> const& bounds)
    {
        Bounds = bounds;
        for (int i = 1; i < Bounds.size(); ++i)
        {
            if (Bounds[i] <= Bounds[i - 1])
                ALARM_TEXT(DescribeIncorrectBounds(i));
        }
        Bins.fill(0, Bounds.size() + 1);
    }

    void IncreaseBin(T const& value)
    {
        // Bins read from a damaged file may not match the bounds.
        if (ALARM_IF(Bins.size() != Bounds.size() + 1))
            return;
        if (Bounds.isEmpty() || value < Bounds[0])
        {
            ++Bins[0];
            return;
        }
        for (int k = 0; k + 1 < Bounds.size(); ++k)
        {
            if (Bounds[k] <= value && value < Bounds[k + 1])
            {
                ++Bins[k + 1];
                return;
            }
        }
        ++Bins[Bins.size() - 1];
    }

    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message, Histogram const& value)
    {
        return message << value.Bounds << value.Bins;
    }

    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message, Histogram& value)
    {
        Private::ReadValue(message, value.Bounds);
        Private::ReadValue(message, value.Bins);
        return message;
    }

    bool operator==(Histogram const& other) const { return Bounds == other.Bounds && Bins == other.Bins; }

private:
    QString DescribeIncorrectBounds(int index) const
    {
        System::StringBuilder text;
        text << "Incorrect bounds at " << index << " in Histogram. Values: ";
        for (T const& bound : Bounds)
            text << static_cast<int>(bound) << "; ";
        return text;
    }
};

template <typename T>
Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, Histogram<T> const& value)
{
    return Histogram<T>::Serialize(message, value);
}

template <typename T>
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, Histogram<T>& value)
{
    return Histogram<T>::Deserialize(message, value);
}

namespace Private {
template <typename T>
struct MinWireBytes<Histogram<T>>
{
    static constexpr int Value = 8;
};
} // namespace Private

// The sequence form: a count, then the histograms.
template <typename T>
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, QVector<Histogram<T>>& values)
{
    Private::ReadValue(message, values);
    return message;
}

} // namespace Statistics
} // namespace Zorv
