#pragma once

#include <QVector>

namespace Zorv {
namespace System {

class MathUtils
{
public:
    // Equal within a relative 1e-12 (1e-5 for float); values that are both
    // that close to zero are equal too.
    static bool IsEqualFuzzy(double a, double b);
    static bool IsEqualFuzzy(float a, float b);

    // The index of a median of values without sorting or copying them; -1 when empty.
    template <typename T>
    static int IndexOfMedian(QVector<T> const& values);

    // Searches the value range min to max for a median candidate, narrowing to
    // one side of the candidate at each level.
    template <typename T>
    static int FindMedianIndex(QVector<T> const& values, T min, T max, bool chooseLesserCandidate,
                               bool allowEqualCandidate);
};

} // namespace System
} // namespace Zorv
