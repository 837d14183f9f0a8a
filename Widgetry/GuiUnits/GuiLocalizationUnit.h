#pragma once

#include "Widgetry/GuiUnits/GuiUnitBase.h"

#include <QVariant>

namespace Zorv {
namespace GuiUnits {

// A text key, looked up at every read so redefinitions and language switches show at once.
class GuiLocalizationUnit : public GuiUnitBase
{
public:
    GuiLocalizationUnit(QString const& id, QString const& key);

    // Replaces the key and drops the argument.
    void SetId(QString const& key);
    // Replaces the key; the argument fills "%1" (numbers in decimal).
    template <typename T>
    void SetId(QString const& key, T const& argument)
    {
        key_ = key;
        argument_ = QVariant::fromValue(argument);
    }

    // Empty for an empty key.
    virtual QString GetText() const;

private:
    QString key_;
    QVariant argument_;
};

} // namespace GuiUnits
} // namespace Zorv
