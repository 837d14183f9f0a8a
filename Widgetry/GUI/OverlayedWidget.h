#pragma once

#include <QPointer>
#include <QWidget>

namespace Zorv {
namespace GUI {

// A main widget with an overlay above it; the overlay's mouse events go to the main widget.
class OverlayedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OverlayedWidget(QWidget* parent);

    // Both become children filling this widget, the overlay on top.
    void init(QWidget* main, QWidget* overlay);
    QWidget* getOverlayWidget() const { return overlay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> main_;
    QPointer<QWidget> overlay_;
};

} // namespace GUI
} // namespace Zorv
