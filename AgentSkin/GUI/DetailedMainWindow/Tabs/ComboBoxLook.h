#pragma once

#include <QProxyStyle>

class QComboBox;

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// The application's style without the focus frame, for the tab's combo boxes.
class NoFocusProxyStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                       QWidget const* widget = nullptr) const override;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv

// Widens the drop-down list to its widest entry plus a margin and stops eliding,
// so that no entry is cut.
void FixComboboxListWidth(QComboBox* comboBox);
