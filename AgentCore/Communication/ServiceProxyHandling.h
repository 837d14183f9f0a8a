#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/State.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

namespace Zorv {
namespace System {
class SynchronizeInvoke;
}
namespace GuiUnits {
class GuiPropertiesUnit;
}

namespace Communication {
namespace Private {

// What the handlers of the service's calls share. All of it runs on the GUI thread.

// The GUI thread's invoker as the interface registry holds it; null before it exists.
System::SynchronizeInvoke* GuiInvoker();
// The first step of every handler: reports, through the assertion facility, a
// handler running off the GUI thread; false (logged) once the App tree is gone,
// as at shutdown, when the call is dropped.
bool BeginHandler(char const* call);

GuiUnits::GuiPropertiesUnit* AppProperties();
GuiUnits::GuiPropertiesUnit* UpdateProperties();

// "AppState" and the three device states of a service that cannot be used.
void WriteAppStates(Network::APP_STATE appState);

inline char const* BoolText(bool value)
{
    return value ? "True" : "False";
}

// The text form of an enumeration value; a value outside it gives its number.
template <typename E>
QString EnumText(E value, int last, QString (*toString)(E))
{
    int const number = static_cast<int>(value);
    if (number < 0 || number > last)
        return QString::number(number);
    return toString(value);
}

// Texts keyed by text or by number, as a variant map with text keys and values.
QVariant ToVariantMap(QMap<QString, QString> const& map);
QVariant ToVariantMap(QMap<unsigned int, QString> const& map);

QVariant ToVariantList(QList<Network::NetworkProfile> const& profiles);
// Absent messages stay in place as invalid values.
QVariant ToVariantList(QVector<QSharedPointer<Network::Message>> const& messages);
QVector<QSharedPointer<Network::Message>> MessagesFromVariant(QVariant const& value);

} // namespace Private
} // namespace Communication
} // namespace Zorv
