#pragma once

#include "Basis/System/DateTime.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>

class QWidget;

namespace Zorv {

// 0 start, 1 the executor acts on the controls, 2 the user's clicks are
// reported; other values are stored as they come.
enum TEST_EXECUTION_MODE
{
    TEST_EXECUTION_MODE_START = 0,
    TEST_EXECUTION_MODE_EXECUTE = 1,
    TEST_EXECUTION_MODE_RECORD = 2,
};

// Lets an outside test executor drive the windows by control id. A control's
// id joins the names on its way up the parent chain with "."; a widget
// registered with its unit's node path is named by that path and ends the
// walk. An id may carry ":" and an argument (a label's link to activate).
// Everything acts only on a manager created enabled.
class GuiTestManager : public QObject
{
    Q_OBJECT

public:
    explicit GuiTestManager(bool isEnabled, QObject* parent = nullptr);
    ~GuiTestManager() override;

    // The manager created last, while it exists.
    static QPointer<GuiTestManager> getInstance();

    bool isEnabled() const { return isEnabled_; }
    void setExecutionMode(TEST_EXECUTION_MODE mode) { mode_ = mode; }
    TEST_EXECUTION_MODE getExecutionMode() const { return mode_; }

    void registerWidget(QWidget* widget, QString const& nodePath);
    QString getControlId(QObject* control) const;

    bool clickControl(QString const& id);
    bool selectItem(QString const& id, int index);
    // Global coordinates; the empty rectangle when hidden or minimised.
    QRect getControlRect(QString const& id);
    bool isControlVisible(QString const& id);
    bool isControlDisabled(QString const& id);
    bool isControlChecked(QString const& id);
    // Null when the control has no text.
    QSharedPointer<QString> getText(QString const& id);

signals:
    void controlClicked(QString const& id, Zorv::System::DateTime const& time);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control of the id (without its ":" part) when the executor may act; reports an unknown id.
    QObject* FindActionableControl(QString const& id) const;
    QObject* FindControl(QString const& id) const;

    bool isEnabled_;
    TEST_EXECUTION_MODE mode_;

    static QPointer<GuiTestManager> instance_;
};

} // namespace Zorv
