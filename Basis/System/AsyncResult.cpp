#include "Basis/System/AsyncResult.h"

#include "Basis/System/Assert.h"

#include <QThread>

namespace Zorv {
namespace System {

void AsyncResultCore::EndInvoke()
{
    if (executingThread_ != nullptr && QThread::currentThread() == executingThread_)
    {
        Assert::AlarmIfHelperFunction(true, "!InvokeRequired()", __FILE__, __LINE__);
        return;
    }
    if (completion_)
        completion_.WaitOne();
}

} // namespace System
} // namespace Zorv
