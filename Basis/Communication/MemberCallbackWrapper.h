#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/SynchronizeInvoke.h"

#include <tuple>
#include <type_traits>

namespace Zorv {
namespace Communication {

// The routine a registered call name runs: reads the arguments from the
// message and calls the object's method, on this thread or through the invoker.
using CallbackRoutine = void (*)(System::SynchronizeInvoke* invoker, ProtocolMessage& message, void* object,
                                 ProtocolMessage* reply);

namespace Private {

template <typename Member>
struct MemberTraits;

template <typename T, typename R, typename... A>
struct MemberTraits<R (T::*)(A...)>
{
    using Class = T;
    using Result = R;
    using Signature = R(A...);
};

template <typename T, typename R, typename... A>
struct MemberTraits<R (T::*)(A...) const>
{
    using Class = T const;
    using Result = R;
    using Signature = R(A...);
};

template <typename Signature>
struct CallbackArguments;

template <typename R, typename... A>
struct CallbackArguments<R(A...)>
{
    static_assert(sizeof...(A) <= 8, "Remote callbacks take at most eight arguments");
    using Values = std::tuple<std::decay_t<A>...>;
    using Entry = System::SynchronizeInvoke::ThreadMethodEntryTN<R, A...>;

    // Each argument in parameter order; a short read throws SerializationException.
    static Values Read(ProtocolMessage& message)
    {
        Values values;
        std::apply([&message](auto&... value) { ((message >> value), ...); }, values);
        return values;
    }
};

} // namespace Private

// The Routine of one member function registered under a call name.
template <auto Member>
class MemberCallbackWrapper
{
    using Traits = Private::MemberTraits<decltype(Member)>;
    using T = typename Traits::Class;
    using R = typename Traits::Result;
    using Arguments = Private::CallbackArguments<typename Traits::Signature>;
    using Target = System::Delegate<typename Traits::Signature>;

public:
    static void Routine(System::SynchronizeInvoke* invoker, ProtocolMessage& message, void* object,
                        ProtocolMessage* reply)
    {
        typename Arguments::Values values = Arguments::Read(message);
        Target const target(static_cast<T*>(object), Member);
        if (invoker == nullptr)
        {
            if constexpr (std::is_void<R>::value)
            {
                std::apply(target, values);
            }
            else
            {
                R const result = std::apply(target, values);
                if (reply != nullptr)
                    *reply << result;
            }
            return;
        }
        if constexpr (!std::is_void<R>::value)
        {
            if (reply != nullptr)
            {
                R const result = std::apply(
                    [invoker, &target](auto const&... value) { return invoker->InvokeNowOrSync(target, value...); },
                    values);
                *reply << result;
                return;
            }
        }
        // Posted: a response then confirms that the call was accepted, not that it ran.
        invoker->InvokeEntry(std::apply(
            [&target](auto const&... value) {
                return new typename Arguments::Entry(System::SynchronizeInvoke::Asynchronous, target, value...);
            },
            values));
    }
};

} // namespace Communication
} // namespace Zorv
