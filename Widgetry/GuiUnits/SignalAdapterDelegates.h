#pragma once

#include "Basis/System/Delegate.h"
#include "Widgetry/GuiUnits/SignalAdapterBase.h"

#include <QModelIndex>
#include <QPoint>

class QWidget;

namespace Zorv {
namespace GuiUnits {

// Adapters that call a delegate with the signal's values.

// A button's click.
class ClickedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    ClickedSignalAdapterDelegate(QWidget* source, System::Delegate<void()> const& delegate);
private slots:
    void clicked();

private:
    System::Delegate<void()> delegate_;
};

// A label's activated link.
class LinkActivatedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    LinkActivatedSignalAdapterDelegate(QWidget* source, System::Delegate<void(QString const&)> const& delegate);
private slots:
    void linkActivated(QString const& link);

private:
    System::Delegate<void(QString const&)> delegate_;
};

// A tab header's click, with the clicked widget.
class TabHeaderButtonClickedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    TabHeaderButtonClickedSignalAdapterDelegate(QWidget* source, System::Delegate<void(QObject*)> const& delegate);
private slots:
    void clicked();

private:
    System::Delegate<void(QObject*)> delegate_;
};

// Every text change, typed or set by code.
class TextChangedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    TextChangedSignalAdapterDelegate(QWidget* source, System::Delegate<void(QString const&)> const& delegate);
private slots:
    void textChanged(QString const& text);

private:
    System::Delegate<void(QString const&)> delegate_;
};

// Return in a line edit (with a validator, only on acceptable input).
class ReturnPressedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    ReturnPressedSignalAdapterDelegate(QWidget* source, System::Delegate<void()> const& delegate);
private slots:
    void returnPressed();

private:
    System::Delegate<void()> delegate_;
};

// A combo box's index change, by the user or by code.
class CurrentIndexChangedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    CurrentIndexChangedSignalAdapterDelegate(QWidget* source, System::Delegate<void(int)> const& delegate);
private slots:
    void currentIndexChanged(int index);

private:
    System::Delegate<void(int)> delegate_;
};

// Every pick of the user, also one that changes nothing.
class ActivatedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    ActivatedSignalAdapterDelegate(QWidget* source, System::Delegate<void(int)> const& delegate);
private slots:
    void activated(int index);

private:
    System::Delegate<void(int)> delegate_;
};

// A check box's state: 0 unchecked, 2 checked.
class StateChangedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    StateChangedSignalAdapterDelegate(QWidget* source, System::Delegate<void(int)> const& delegate);
private slots:
    void stateChanged(int state);

private:
    System::Delegate<void(int)> delegate_;
};

// A selection change, also by code.
class ItemSelectionChangedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    ItemSelectionChangedSignalAdapterDelegate(QObject* source, System::Delegate<void()> const& delegate);
private slots:
    void itemSelectionChanged();

private:
    System::Delegate<void()> delegate_;
};

// A Form's request to hide.
class BeforeHidingSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    BeforeHidingSignalAdapterDelegate(QWidget* source, System::Delegate<void()> const& delegate);
private slots:
    void beforeHiding();

private:
    System::Delegate<void()> delegate_;
};

// A Form's request to close.
class BeforeClosingSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    BeforeClosingSignalAdapterDelegate(QWidget* source, System::Delegate<void()> const& delegate);
private slots:
    void beforeClosing();

private:
    System::Delegate<void()> delegate_;
};

// An action's trigger, with the action.
class TriggeredSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    TriggeredSignalAdapterDelegate(QObject* source, System::Delegate<void(QObject*)> const& delegate);
private slots:
    void triggered();

private:
    System::Delegate<void(QObject*)> delegate_;
};

// A context-menu request, with its point.
class CustomContextMenuRequestedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    CustomContextMenuRequestedSignalAdapterDelegate(QObject* source,
                                                    System::Delegate<void(QPoint const&)> const& delegate);
private slots:
    void customContextMenuRequested(QPoint const& point);

private:
    System::Delegate<void(QPoint const&)> delegate_;
};

// A view's double click, with the item's index.
class AbstractItemDoubleClickedSignalAdapterDelegate : public SignalAdapterBase
{
    Q_OBJECT
public:
    AbstractItemDoubleClickedSignalAdapterDelegate(QObject* source,
                                                   System::Delegate<void(QModelIndex const&)> const& delegate);
private slots:
    void doubleClicked(QModelIndex const& index);

private:
    System::Delegate<void(QModelIndex const&)> delegate_;
};

} // namespace GuiUnits
} // namespace Zorv
