#pragma once

#include "Basis/Update/UpdateResult.h"

#include <QString>

namespace Zorv {
namespace Update {
namespace GuiUnits {

// What a message view shows for an update result: the view's name, the
// text's key (filled with the product name where it has %1) and the
// additional text's key.
struct UpdateMessage
{
    QString view;
    QString textKey;
    bool withProductName;
    QString additionalKey;
};

// The product name that the update texts name.
extern char const ProductName[];

// The message of a result that the informational, question or
// firmware-updating view shows; false for every other result (the progress
// results 9 and 13, and 2, 20 and 22, which no view takes).
bool MessageOf(UPDATE_RESULT result, UpdateMessage& message);

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
