#pragma once

#include "Widgetry/GuiUnits/GuiCollectionUnit.h"

namespace Zorv {
namespace Network {
namespace GuiUnits {

// "App.NewSmsForm": any number of windows in which the user writes an SMS,
// each an item under a new key. Send fires "Events.SendRaised" with (key,
// number as typed, plain text, delivery report) and closes its window; Send
// is enabled only for a number with a digit while the states allow sending.
class VltNewSmsFormUnit : public Zorv::GuiUnits::GuiCollectionFactoryUnit
{
public:
    explicit VltNewSmsFormUnit(QString const& id);
    // Windows still open close with the unit: their wrappers call it.
    ~VltNewSmsFormUnit() override;

    void Init() override;

    // The new window's key, "" when none was made; the window stays hidden.
    QString Create();
    void Show(QString const& key);
    // Closes and deletes the window; an unknown key does nothing.
    void Hide(QString const& key);
    void States_Changed();
    void NetworkTechnology_Changed();

protected:
    QObject* CreateItemInternal(QString const& key) override;
    void InitItem(QString const& key) override;
    void UpdateLocalization(QString const& key) override;

private:
    template <typename Handler>
    void ForEachWrapper(Handler handler);
};

} // namespace GuiUnits
} // namespace Network
} // namespace Zorv
