#pragma once

#include "Basis/System/DateTime.h"
#include "Widgetry/GuiUnits/GuiCollectionUnit.h"

namespace Zorv {
namespace Network {
namespace GuiUnits {

// "App.OpenSmsForm": any number of read-only windows, one per opened SMS,
// each an item under a new key that every action but "Create" takes first.
// The number and text are shown as plain text.
class VltOpenSmsFormUnit : public Zorv::GuiUnits::GuiCollectionFactoryUnit
{
public:
    explicit VltOpenSmsFormUnit(QString const& id);
    // Windows still open close with the unit.
    ~VltOpenSmsFormUnit() override;

    void Init() override;

    QString Create();
    void SetAddress(QString const& key, QString const& address);
    void SetContent(QString const& key, QString const& text);
    // Local time, "%H:%M, %d.%m.%Y".
    void SetTimeStamp(QString const& key, System::DateTime const& time);
    // 0 outgoing, 1 incoming; any other value reports and throws int 0, changing nothing.
    void SetDirection(QString const& key, int direction);
    void Show(QString const& key);
    // Closes and deletes the window; an unknown key does nothing.
    void Hide(QString const& key);

protected:
    QObject* CreateItemInternal(QString const& key) override;
    void InitItem(QString const& key) override;
    void UpdateLocalization(QString const& key) override;
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
