#pragma once

#include <QEventLoop>
#include <QTimer>

namespace Zorv {
namespace Testing {

// Runs the event loop of the calling thread until done holds; false when it
// never did (after two minutes).
template <typename Condition>
inline bool RunUntil(Condition const& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace Testing
} // namespace Zorv
