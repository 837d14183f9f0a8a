#include "Widgetry/GuiUnits/SignalAdapterBase.h"

#include "Basis/System/Assert.h"
#include "Basis/System/EscapedException.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"

namespace Zorv {
namespace GuiUnits {

namespace {

// "clicked()" from the "2clicked()" that SIGNAL() makes.
QByteArray MethodName(char const* method)
{
    return method != nullptr && *method != '\0' ? QByteArray(method + 1) : QByteArray();
}

} // namespace

SignalAdapterBase::SignalAdapterBase(QObject* source) : QObject(source) {}

void SignalAdapterBase::Connect(QObject* source, char const* signal, char const* slot)
{
    bool const connected = source != nullptr && QObject::connect(source, signal, this, slot);
    QByteArray const expression =
        "QObject::connect(widget, SIGNAL(" + MethodName(signal) + "), this, SLOT(" + MethodName(slot) + "))";
    System::Assert::AlarmIfUnequalHelperFunction(connected, expression.constData(), true, __FILE__, __LINE__);
}

void SignalAdapterBase::Run(QString const& what, std::function<void()> const& call)
{
    if (GuiUnitsTree::IsDisposing())
        return;
    try
    {
        call();
    }
    catch (...)
    {
        LOG_ERROR("GuiUnits: the handler of \"" << what
                                                << "\" failed: " << System::EscapedException::DescribeCurrent());
    }
}

} // namespace GuiUnits
} // namespace Zorv
