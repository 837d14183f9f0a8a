#pragma once

#include "Basis/Network/NetworkTechnology.h"
#include "Basis/System/Assert.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <type_traits>

namespace Zorv {
namespace Statistics {

// The texts of the reports' values: technology names and the per-interval
// series, one field per interval joined by ",", so n intervals always give
// n - 1 commas and a missing sample an empty field.

// The report name of one technology flag; 0 gives the empty text. Any other
// value (a set of flags included) is an unexpected switch value: it throws.
QString GetNetworkTechnologyName(Network::NETWORK_TECHNOLOGY technology);

// Doubles in the general form with 6 significant digits, whatever the locale.
QString FormatReportDouble(double value);

template <typename T>
QString FormatReportNumber(T value)
{
    if constexpr (std::is_floating_point<T>::value)
        return FormatReportDouble(value);
    else if constexpr (std::is_signed<T>::value)
        return QString::number(static_cast<long long>(value));
    else
        return QString::number(static_cast<unsigned long long>(value));
}

template <typename T>
QString ArrayToString(QVector<T> const& arr)
{
    QStringList fields;
    for (T const& value : arr)
        fields << FormatReportNumber(value);
    return fields.join(',');
}

// An element equal to the marker (exact equality, also for doubles) is an interval without a sample.
template <typename T>
QString ValidatedArrayToString(QVector<T> const& arr, T const& invalid)
{
    QStringList fields;
    for (T const& value : arr)
        fields << (value == invalid ? QString() : FormatReportNumber(value));
    return fields.join(',');
}

// Only the elements whose flag is set are values; lists of unequal length give no fields.
template <typename T>
QString ValidatedArrayToString(QVector<T> const& arr, QVector<bool> const& valid)
{
    if (ALARM_IF_UNEQUAL(arr.size(), valid.size()))
        return QString();
    QStringList fields;
    for (int i = 0; i < arr.size(); ++i)
        fields << (valid.at(i) ? FormatReportNumber(arr.at(i)) : QString());
    return fields.join(',');
}

// The per-interval means; a zero divisor (no sample) gives an empty field.
template <typename T>
QString DividedArraysToString(QVector<T> const& arr1, QVector<unsigned int> const& arr2)
{
    if (ALARM_IF_UNEQUAL(arr1.size(), arr2.size()))
        return QString();
    QStringList fields;
    for (int i = 0; i < arr1.size(); ++i)
    {
        unsigned int const divisor = arr2.at(i);
        fields << (divisor == 0 ? QString()
                                : FormatReportDouble(static_cast<double>(arr1.at(i)) / static_cast<double>(divisor)));
    }
    return fields.join(',');
}

} // namespace Statistics
} // namespace Zorv
