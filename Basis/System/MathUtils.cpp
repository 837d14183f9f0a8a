#include "Basis/System/MathUtils.h"

#include "Basis/System/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zorv {
namespace System {

namespace {

template <typename T>
bool FuzzyEqual(T a, T b, T epsilon)
{
    T const absA = std::fabs(a);
    T const absB = std::fabs(b);
    if (absA <= epsilon && absB <= epsilon)
        return true;
    return std::fabs(a - b) <= epsilon * std::min(absA, absB);
}

} // namespace

bool MathUtils::IsEqualFuzzy(double a, double b)
{
    return FuzzyEqual(a, b, 1e-12);
}

bool MathUtils::IsEqualFuzzy(float a, float b)
{
    return FuzzyEqual(a, b, 1e-5f);
}

template <typename T>
int MathUtils::IndexOfMedian(QVector<T> const& values)
{
    if (values.isEmpty())
        return -1;
    T min = values[0];
    T max = values[0];
    for (T const& value : values)
    {
        min = qMin(min, value);
        max = qMax(max, value);
    }
    return FindMedianIndex(values, min, max, true, true);
}

template <typename T>
int MathUtils::FindMedianIndex(QVector<T> const& values, T min, T max, bool chooseLesserCandidate,
                               bool allowEqualCandidate)
{
    int const middle = (static_cast<int>(min) + static_cast<int>(max)) / 2;
    int candidateIndex = -1;
    T candidate = values[0];
    for (int i = 0; i < values.size(); ++i)
    {
        int const v = values[i];
        bool const take = v < middle   ? chooseLesserCandidate && (candidateIndex == -1 || values[i] > candidate)
                          : v > middle ? !chooseLesserCandidate && (candidateIndex == -1 || values[i] < candidate)
                                       : allowEqualCandidate;
        if (take)
        {
            candidate = values[i];
            candidateIndex = i;
        }
    }
    ALARM_IF_UNEQUAL(candidateIndex != -1, true);

    int less = 0;
    int greater = 0;
    int equal = 1;
    for (int i = 0; i < values.size(); ++i)
    {
        if (i == candidateIndex)
            continue;
        if (values[i] < candidate)
            ++less;
        else if (values[i] > candidate)
            ++greater;
        else
            ++equal;
    }
    if (std::abs(less - greater) <= equal)
        return candidateIndex;

    bool newAllowEqualCandidate = true;
    if (less > greater)
    {
        if (candidate == max)
        {
            newAllowEqualCandidate = !chooseLesserCandidate;
            // The same call again would never end.
            if (ALARM_IF(candidate == max && chooseLesserCandidate == true &&
                         newAllowEqualCandidate == allowEqualCandidate))
                return candidateIndex;
        }
        return FindMedianIndex(values, min, candidate, true, newAllowEqualCandidate);
    }
    if (candidate == min)
    {
        newAllowEqualCandidate = chooseLesserCandidate;
        if (ALARM_IF(candidate == min && chooseLesserCandidate == false &&
                     newAllowEqualCandidate == allowEqualCandidate))
            return candidateIndex;
    }
    return FindMedianIndex(values, candidate, max, false, newAllowEqualCandidate);
}

template int MathUtils::IndexOfMedian<unsigned short>(QVector<unsigned short> const&);
template int MathUtils::FindMedianIndex<unsigned short>(QVector<unsigned short> const&, unsigned short,
                                                        unsigned short, bool, bool);

} // namespace System
} // namespace Zorv
