#pragma once

#include <QList>
#include <Qt>

class QWidget;

namespace Zorv {
namespace GUI {

// The gap the tabs' designs keep between neighbouring controls of a row.
int const GrayButtonRowGap = 12;

// Lays out a row of controls: each gray button as wide as designed (its
// minimum width) or as its text with the gray buttons' padding on either
// side, whichever is more, and each control the gap past the one before.
// Anchored left, the row starts where its first control stands; anchored
// right, it ends where its last control ends. Run it again once a text changes.
void FitGrayButtonRow(QList<QWidget*> const& row, Qt::AlignmentFlag anchor = Qt::AlignLeft,
                      int gap = GrayButtonRowGap);

} // namespace GUI
} // namespace Zorv
