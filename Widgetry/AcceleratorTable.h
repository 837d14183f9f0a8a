#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <Qt>

class QKeyEvent;

namespace Zorv {

// Key combinations bound to unit paths. Keys are the ANSI virtual key codes of
// the accelerator definitions; a key event is mapped to them by its Qt key.
class AcceleratorTable
{
public:
    enum KEY_VIRTUAL_CODE : int
    {
        KEY_A = 0x00, KEY_S = 0x01, KEY_D = 0x02, KEY_F = 0x03, KEY_H = 0x04, KEY_G = 0x05, KEY_Z = 0x06,
        KEY_X = 0x07, KEY_C = 0x08, KEY_V = 0x09, KEY_B = 0x0B, KEY_Q = 0x0C, KEY_W = 0x0D, KEY_E = 0x0E,
        KEY_R = 0x0F, KEY_Y = 0x10, KEY_T = 0x11, KEY_1 = 0x12, KEY_2 = 0x13, KEY_3 = 0x14, KEY_4 = 0x15,
        KEY_6 = 0x16, KEY_5 = 0x17, KEY_9 = 0x19, KEY_7 = 0x1A, KEY_8 = 0x1C, KEY_0 = 0x1D, KEY_O = 0x1F,
        KEY_U = 0x20, KEY_I = 0x22, KEY_P = 0x23, KEY_L = 0x25, KEY_J = 0x26, KEY_K = 0x28, KEY_N = 0x2D,
        KEY_M = 0x2E,
        KEY_KEYPAD_0 = 0x52, KEY_KEYPAD_1 = 0x53, KEY_KEYPAD_2 = 0x54, KEY_KEYPAD_3 = 0x55,
        KEY_KEYPAD_4 = 0x56, KEY_KEYPAD_5 = 0x57, KEY_KEYPAD_6 = 0x58, KEY_KEYPAD_7 = 0x59,
        KEY_KEYPAD_8 = 0x5B, KEY_KEYPAD_9 = 0x5C
    };

    // A later binding of the same key and modifiers replaces the earlier one.
    void Add(KEY_VIRTUAL_CODE key, Qt::KeyboardModifiers modifiers, QString const& path);
    // The path bound to the event's key and exact modifiers; empty when none.
    QString Find(QKeyEvent const& event) const;

    // Letters by Qt key; main-row digits by X scan code when there is one (Shift
    // changes the Qt key into the layout's symbol); keypad digits by Qt key.
    static bool ToVirtualKey(QKeyEvent const& event, KEY_VIRTUAL_CODE* key);
    // A table's Meta (the Control key of the definitions) is Ctrl+Shift here:
    // desktop shells take the Super combinations.
    static Qt::KeyboardModifiers ToDesktopModifiers(Qt::KeyboardModifiers modifiers);

private:
    QMap<QPair<int, int>, QString> bindings_;
};

} // namespace Zorv
