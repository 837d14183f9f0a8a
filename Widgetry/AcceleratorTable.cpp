#include "Widgetry/AcceleratorTable.h"

#include <QKeyEvent>

namespace Zorv {

namespace {

AcceleratorTable::KEY_VIRTUAL_CODE const Letters[] = {
    AcceleratorTable::KEY_A, AcceleratorTable::KEY_B, AcceleratorTable::KEY_C, AcceleratorTable::KEY_D,
    AcceleratorTable::KEY_E, AcceleratorTable::KEY_F, AcceleratorTable::KEY_G, AcceleratorTable::KEY_H,
    AcceleratorTable::KEY_I, AcceleratorTable::KEY_J, AcceleratorTable::KEY_K, AcceleratorTable::KEY_L,
    AcceleratorTable::KEY_M, AcceleratorTable::KEY_N, AcceleratorTable::KEY_O, AcceleratorTable::KEY_P,
    AcceleratorTable::KEY_Q, AcceleratorTable::KEY_R, AcceleratorTable::KEY_S, AcceleratorTable::KEY_T,
    AcceleratorTable::KEY_U, AcceleratorTable::KEY_V, AcceleratorTable::KEY_W, AcceleratorTable::KEY_X,
    AcceleratorTable::KEY_Y, AcceleratorTable::KEY_Z};

AcceleratorTable::KEY_VIRTUAL_CODE const Digits[] = {
    AcceleratorTable::KEY_0, AcceleratorTable::KEY_1, AcceleratorTable::KEY_2, AcceleratorTable::KEY_3,
    AcceleratorTable::KEY_4, AcceleratorTable::KEY_5, AcceleratorTable::KEY_6, AcceleratorTable::KEY_7,
    AcceleratorTable::KEY_8, AcceleratorTable::KEY_9};

// X key codes of the main row: 10 is "1" ... 18 is "9", 19 is "0".
int const FirstDigitScanCode = 10;
int const LastDigitScanCode = 19;

Qt::KeyboardModifiers const IgnoredModifiers = Qt::KeypadModifier;

QPair<int, int> BindingOf(int key, Qt::KeyboardModifiers modifiers)
{
    return qMakePair(key, static_cast<int>(modifiers & ~IgnoredModifiers));
}

} // namespace

void AcceleratorTable::Add(KEY_VIRTUAL_CODE key, Qt::KeyboardModifiers modifiers, QString const& path)
{
    bindings_.insert(BindingOf(key, ToDesktopModifiers(modifiers)), path);
}

QString AcceleratorTable::Find(QKeyEvent const& event) const
{
    KEY_VIRTUAL_CODE key;
    if (!ToVirtualKey(event, &key))
        return QString();
    return bindings_.value(BindingOf(key, event.modifiers()));
}

bool AcceleratorTable::ToVirtualKey(QKeyEvent const& event, KEY_VIRTUAL_CODE* key)
{
    int const qtKey = event.key();
    bool const isDigitKey = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    if (event.modifiers().testFlag(Qt::KeypadModifier))
    {
        if (!isDigitKey)
            return false;
        *key = static_cast<KEY_VIRTUAL_CODE>(KEY_KEYPAD_0 + (qtKey - Qt::Key_0) + (qtKey >= Qt::Key_8 ? 1 : 0));
        return true;
    }
    int const scanCode = static_cast<int>(event.nativeScanCode());
    if (scanCode >= FirstDigitScanCode && scanCode <= LastDigitScanCode)
    {
        *key = Digits[(scanCode - FirstDigitScanCode + 1) % 10];
        return true;
    }
    if (scanCode == 0 && isDigitKey)
    {
        *key = Digits[qtKey - Qt::Key_0];
        return true;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    {
        *key = Letters[qtKey - Qt::Key_A];
        return true;
    }
    return false;
}

Qt::KeyboardModifiers AcceleratorTable::ToDesktopModifiers(Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::MetaModifier))
        return modifiers;
    return (modifiers & ~Qt::MetaModifier) | Qt::ControlModifier | Qt::ShiftModifier;
}

} // namespace Zorv
