#pragma once

#include <QComboBox>

namespace Zorv {
namespace GUI {

// A closed list whose current text, when it does not fit beside the drop-down,
// is cut at its end with "…" and carried whole in the tooltip. The open list
// shows its entries as they are.
class ElidingComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit ElidingComboBox(QWidget* parent);

    // The current text as drawn.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether the tooltip shown is the cut text's.
    bool elisionTip_ = false;
};

} // namespace GUI
} // namespace Zorv
