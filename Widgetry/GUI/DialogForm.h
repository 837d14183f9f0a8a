#pragma once

#include "Widgetry/Acceleratorable.h"
#include "Widgetry/GUI/FormChrome.h"

#include <QDialog>

namespace Zorv {
namespace GUI {

// A frameless, translucent dialog with the accelerators, dragging and
// background of Form; rejecting can be switched off.
class DialogForm : public QDialog, public Acceleratorable
{
    Q_OBJECT

public:
    DialogForm(QWidget* parent, QString const& first, QString const& second);

    void setRejectDisabled(bool disabled) { rejectDisabled_ = disabled; }
    bool isRejectDisabled() const { return rejectDisabled_; }
    void reject() override;

    void setBackground(QPixmap const& image, QColor const& active, QColor const& inactive);
    QPixmap const& getBackground(bool active) const { return chrome_->GetBackground(active); }

protected:
    bool event(QEvent* event) override;

private:
    FormChrome* chrome_;
    bool rejectDisabled_;
};

} // namespace GUI
} // namespace Zorv
