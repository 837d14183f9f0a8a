#include "Basis/System/EscapedException.h"

#include "Basis/Communication/SerializationException.h"
#include "Basis/System/InvalidCallException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ThreadName.h"
#include "Basis/System/Type.h"

#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace Zorv {
namespace System {

QString EscapedException::DescribeCurrent()
{
    try
    {
        throw;
    }
    catch (std::exception const& exception)
    {
        return QString::fromLocal8Bit(exception.what());
    }
    catch (InvalidCallException const& exception)
    {
        return exception.GetMessage();
    }
    catch (Communication::SerializationException const& exception)
    {
        return "SerializationException: " + exception.GetMessage();
    }
    catch (QString const& text)
    {
        return text;
    }
    catch (char const* text)
    {
        return QString::fromLocal8Bit(text);
    }
    catch (int value)
    {
        return "int " + QString::number(value);
    }
    catch (...)
    {
        std::type_info const* type = abi::__cxa_current_exception_type();
        return type != nullptr ? QString::fromStdString(Type::Demangle(type->name())) : QString("unknown exception");
    }
}

void EscapedException::ReportCurrent()
{
    QString const text = DescribeCurrent();
    LOG_ERROR("Exception escaped a call run on thread \"" << ThreadName::GetCurrent() << "\": " << text);
}

} // namespace System
} // namespace Zorv
