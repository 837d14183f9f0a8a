#pragma once

#include <QFrame>

class QComboBox;
class QTableView;

namespace Zorv {
namespace GUI {
class Button;
class Label;
} // namespace GUI
} // namespace Zorv

// The messages tab's widgets, laid out as a designer class would: a panel with
// the New SMS button, the USSD command list, the hidden New USSD button and the
// title, over the messages table.
class Ui_DetailedMessageTabClass
{
public:
    QFrame* ButtonsPanelFrame;
    Zorv::GUI::Button* NewSmsButton;
    Zorv::GUI::Button* NewUssdButton;
    Zorv::GUI::Label* TitleLabel;
    QComboBox* UssdComboBox;
    QTableView* MessagesTable;

    void setupUi(QFrame* form);
    void retranslateUi(QFrame* form);
};

namespace Zorv {
namespace GUI {
namespace DetailedMainWindow {
namespace Tabs {

// No parent: the detailed window adopts the page.
class VltDetailedMessageTab : public QFrame
{
    Q_OBJECT

public:
    // The parent is not used.
    explicit VltDetailedMessageTab(QWidget* parent = nullptr);

    Ui_DetailedMessageTabClass Gui;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GUI
} // namespace Zorv
