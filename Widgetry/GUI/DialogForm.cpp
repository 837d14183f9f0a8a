#include "Widgetry/GUI/DialogForm.h"

namespace Zorv {
namespace GUI {

DialogForm::DialogForm(QWidget* parent, QString const& first, QString const& second)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Acceleratorable(first, second),
      chrome_(new FormChrome(this, [](QPoint&) {})),
      rejectDisabled_(false)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DialogForm::reject()
{
    if (!rejectDisabled_)
        QDialog::reject();
}

void DialogForm::setBackground(QPixmap const& image, QColor const& active, QColor const& inactive)
{
    chrome_->SetBackground(image, active, inactive);
}

bool DialogForm::event(QEvent* event)
{
    return FormChrome::HandleAccelerator(this, event) || QDialog::event(event);
}

} // namespace GUI
} // namespace Zorv
