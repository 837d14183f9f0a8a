#pragma once

#include "Widgetry/Acceleratorable.h"
#include "Widgetry/GUI/FormChrome.h"

#include <QFrame>

namespace Zorv {
namespace GUI {

// A frameless, translucent top-level form that can be dragged by its
// background and runs the accelerators bound to it.
class Form : public QFrame, public Acceleratorable
{
    Q_OBJECT

public:
    Form(QWidget* parent, QString const& first, QString const& second);

    virtual void init();
    // Asks the form unit to close: emits beforeClosing().
    virtual void closeForm();
    // The drag moves the form to place; an override may change it.
    virtual void aboutToMove(QPoint& place);
    virtual void minimizeForm();
    virtual void restoreForm();
    virtual void displayChanged();
    virtual void beforePowerSuspend();
    virtual void afterPowerResume();

    // Asks the form unit to hide the form: emits beforeHiding() only.
    void hideForm();

    void setBackground(QString const& imagePath, QColor const& active, QColor const& inactive);
    void setBackground(QPixmap const& image, QColor const& active, QColor const& inactive);
    QPixmap const& getBackground(bool active) const { return chrome_->GetBackground(active); }
    // Keeps the form above other windows (with a minimize button), or releases it.
    void setTopmost(bool topmost);
    void moveToScreenCenter();

signals:
    void beforeHiding();
    void beforeClosing();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FormChrome* chrome_;
};

} // namespace GUI
} // namespace Zorv
