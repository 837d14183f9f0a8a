#include "Widgetry/GUI/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace Zorv {
namespace GUI {

Form::Form(QWidget* parent, QString const& first, QString const& second)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      Acceleratorable(first, second), chrome_(new FormChrome(this, [this](QPoint& place) { aboutToMove(place); }))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void Form::init() {}

void Form::closeForm()
{
    emit beforeClosing();
}

void Form::aboutToMove(QPoint&) {}

void Form::minimizeForm()
{
    showMinimized();
}

void Form::restoreForm()
{
    showNormal();
}

void Form::displayChanged() {}

void Form::beforePowerSuspend() {}

void Form::afterPowerResume() {}

void Form::hideForm()
{
    emit beforeHiding();
}

void Form::setBackground(QString const& imagePath, QColor const& active, QColor const& inactive)
{
    setBackground(QPixmap(imagePath), active, inactive);
}

void Form::setBackground(QPixmap const& image, QColor const& active, QColor const& inactive)
{
    chrome_->SetBackground(image, active, inactive);
}

void Form::setTopmost(bool topmost)
{
    bool const wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    setWindowFlag(Qt::WindowMinimizeButtonHint, topmost);
    setVisible(wasVisible);
}

void Form::moveToScreenCenter()
{
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool Form::event(QEvent* event)
{
    return FormChrome::HandleAccelerator(this, event) || QFrame::event(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    closeForm();
    event->accept();
}

} // namespace GUI
} // namespace Zorv
