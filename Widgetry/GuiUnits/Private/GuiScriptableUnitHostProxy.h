#pragma once

#include <QObject>
#include <QVariantMap>

namespace Zorv {
namespace GuiUnits {
namespace Private {

// The "Host" object of a scriptable unit's page: its way to the script host.
class GuiScriptableUnitHostProxy : public QObject
{
    Q_OBJECT

public:
    explicit GuiScriptableUnitHostProxy(QObject* parent = nullptr);

public slots:
    // Posts the text to the script host for every origin; nothing without a host.
    void processMessageEvent(QString const& message);
    // The script host's session storage; empty without a host.
    QVariantMap getSessionStorageData();
};

} // namespace Private
} // namespace GuiUnits
} // namespace Zorv
