#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace Zorv {
namespace GUI {
class Label;
}
} // namespace Zorv

// The troubleshoot form's widgets at fixed places: the form is 545 by 156 and
// never resized. The widgets are the form's children.
class Ui_TroubleshootFormClass
{
public:
    static constexpr int WIDTH = 545;
    static constexpr int HEIGHT = 156;

    QComboBox* ActionComboBox = nullptr;
    Zorv::GUI::Label* MessageLabel = nullptr;
    QLabel* label = nullptr;
    QPushButton* LaunchButton = nullptr;

    void setupUi(QFrame* form);
    // The designer's placeholder texts; the form's own localization replaces them.
    void retranslateUi(QFrame* form);
};
