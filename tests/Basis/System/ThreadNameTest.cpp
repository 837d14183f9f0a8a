/*
 * Checks how a thread's full name is cut to the 15 bytes Linux keeps, and how a thread reads its
 * own name back.
 */
#include "Basis/System/ThreadName.h"

#include <gtest/gtest.h>
#include <thread>

using Zorv::System::ThreadName;

TEST(ThreadNameTest, KernelNameIsTheEndOfTheNameOnACharacterBoundary)
{
    struct Case
    {
        QByteArray name;
        QByteArray kernelName;
    };
    // The third name has 20 bytes, so its first 5 go; the last has 18, and dropping 3 would split
    // a character.
    Case const cases[] = {
        {"Short", "Short"},
        {"Exactly15Bytes!", "Exactly15Bytes!"},
        {"MainService::Invoker", "ervice::Invoker"},
        // "é" is two bytes: the cut would fall inside it, so it is left out.
        {QString::fromUtf8("Ab\u00e9cdefghijklmnop").toUtf8(), "cdefghijklmnop"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ThreadName::ToKernelName(c.name), c.kernelName) << c.name.constData();
}

TEST(ThreadNameTest, FullNameIsKeptPerThread)
{
    std::thread([] {
        ThreadName::SetCurrent("PipeProtocol::ReceiveThreadRoutine()");
        EXPECT_EQ(ThreadName::GetCurrent(), QString("PipeProtocol::ReceiveThreadRoutine()"));
    }).join();
    std::thread([] {
        // Set without ThreadName, so GetCurrent has only the kernel's name to give.
        pthread_setname_np(pthread_self(), "unnamed-here");
        EXPECT_EQ(ThreadName::GetCurrent(), QString("unnamed-here"));
    }).join();
}
