#pragma once

#include "Widgetry/Localization/Localizable.h"

#include <QFrame>
#include <QPointer>
#include <QScopedPointer>
#include <cstdint>

class Ui_TroubleshootFormClass;

namespace Zorv {
namespace Support {
namespace GUI {

// FixAssist's window: a warning, the list of actions "id: name" and Launch.
// A second Launch within 10 s of the last one is dropped unless the user chose
// an item in between, so a double click runs a repair once.
class TroubleshootForm : public QFrame, public Localization::Localizable
{
    Q_OBJECT

public:
    // The launch guard: a repeated click is taken again after this long.
    static constexpr uint32_t LAUNCH_GUARD_MILLISECONDS = 10000;

    explicit TroubleshootForm(QWidget* parent = nullptr);
    ~TroubleshootForm() override;

    static void createInstance();
    static TroubleshootForm* getInstance() { return instance_.data(); }
    static void deleteInstance();

    // Shown, restored from minimised, raised and activated.
    void showForm();
    void moveToScreenCenter();
    void updateLocalization() override;

    Ui_TroubleshootFormClass& ui() { return *ui_; }

private slots:
    void launchButton_clicked();
    void actionComboBox_activated(int index);

private:
    static QPointer<TroubleshootForm> instance_;

    QScopedPointer<Ui_TroubleshootFormClass> ui_;
    uint32_t lastLaunchTime_;
    bool actionActivated_;
};

} // namespace GUI
} // namespace Support
} // namespace Zorv
