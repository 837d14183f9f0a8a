#pragma once

namespace Zorv {
namespace System {

// How the threading kit takes an argument of type T: by const reference, so a
// value is copied once, into the queue entry or the target that keeps it.
template <typename T>
struct InvocationTypes
{
    using ConstRefParam = T const&;
};

template <typename T>
struct InvocationTypes<T&>
{
    using ConstRefParam = T&;
};

} // namespace System
} // namespace Zorv
