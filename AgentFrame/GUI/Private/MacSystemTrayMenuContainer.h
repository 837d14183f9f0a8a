#pragma once

#include <QWidget>

class QMenu;

namespace Zorv {
namespace GUI {
namespace Private {

// A pop-up window holding a menu beside the status icon ("App.SystemTray").
// It hides on losing activation and when a closing item is chosen.
class MacSystemTrayMenuContainer : public QWidget
{
    Q_OBJECT

public:
    explicit MacSystemTrayMenuContainer(QWidget* parent);

    // The container takes the menu over.
    void setMenu(QMenu* menu);
    int ConvertFromPointToPixelX(double points) const;
    int ConvertFromPointToPixelY(double points) const;
    static void adjustFormPosition(QWidget* form);
    void connectLeafMenuActions(QMenu* menu);

public slots:
    void showMenu();
    void hideMenu();

signals:
    void deactivated();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int dpiY_;
    int dpiX_;
    QMenu* menu_;
};

} // namespace Private
} // namespace GUI
} // namespace Zorv
