#include "Widgetry/GuiUnits/SignalAdapterDelegates.h"

#include <QWidget>

namespace Zorv {
namespace GuiUnits {

ClickedSignalAdapterDelegate::ClickedSignalAdapterDelegate(QWidget* source, System::Delegate<void()> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(clicked()), SLOT(clicked()));
}

void ClickedSignalAdapterDelegate::clicked()
{
    Run("clicked()", [&] { delegate_(); });
}

LinkActivatedSignalAdapterDelegate::LinkActivatedSignalAdapterDelegate(
    QWidget* source, System::Delegate<void(QString const&)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(linkActivated(QString)), SLOT(linkActivated(QString)));
}

void LinkActivatedSignalAdapterDelegate::linkActivated(QString const& link)
{
    Run("linkActivated(QString)", [&] { delegate_(link); });
}

TabHeaderButtonClickedSignalAdapterDelegate::TabHeaderButtonClickedSignalAdapterDelegate(
    QWidget* source, System::Delegate<void(QObject*)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(clicked()), SLOT(clicked()));
}

void TabHeaderButtonClickedSignalAdapterDelegate::clicked()
{
    QObject* const emitter = sender();
    Run("clicked()", [&] { delegate_(emitter); });
}

TextChangedSignalAdapterDelegate::TextChangedSignalAdapterDelegate(
    QWidget* source, System::Delegate<void(QString const&)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(textChanged(QString)), SLOT(textChanged(QString)));
}

void TextChangedSignalAdapterDelegate::textChanged(QString const& text)
{
    Run("textChanged(QString)", [&] { delegate_(text); });
}

ReturnPressedSignalAdapterDelegate::ReturnPressedSignalAdapterDelegate(QWidget* source,
                                                                       System::Delegate<void()> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(returnPressed()), SLOT(returnPressed()));
}

void ReturnPressedSignalAdapterDelegate::returnPressed()
{
    Run("returnPressed()", [&] { delegate_(); });
}

CurrentIndexChangedSignalAdapterDelegate::CurrentIndexChangedSignalAdapterDelegate(
    QWidget* source, System::Delegate<void(int)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(currentIndexChanged(int)), SLOT(currentIndexChanged(int)));
}

void CurrentIndexChangedSignalAdapterDelegate::currentIndexChanged(int index)
{
    Run("currentIndexChanged(int)", [&] { delegate_(index); });
}

ActivatedSignalAdapterDelegate::ActivatedSignalAdapterDelegate(QWidget* source,
                                                               System::Delegate<void(int)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(activated(int)), SLOT(activated(int)));
}

void ActivatedSignalAdapterDelegate::activated(int index)
{
    Run("activated(int)", [&] { delegate_(index); });
}

StateChangedSignalAdapterDelegate::StateChangedSignalAdapterDelegate(QWidget* source,
                                                                     System::Delegate<void(int)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(stateChanged(int)), SLOT(stateChanged(int)));
}

void StateChangedSignalAdapterDelegate::stateChanged(int state)
{
    Run("stateChanged(int)", [&] { delegate_(state); });
}

ItemSelectionChangedSignalAdapterDelegate::ItemSelectionChangedSignalAdapterDelegate(
    QObject* source, System::Delegate<void()> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(itemSelectionChanged()), SLOT(itemSelectionChanged()));
}

void ItemSelectionChangedSignalAdapterDelegate::itemSelectionChanged()
{
    Run("itemSelectionChanged()", [&] { delegate_(); });
}

BeforeHidingSignalAdapterDelegate::BeforeHidingSignalAdapterDelegate(QWidget* source,
                                                                     System::Delegate<void()> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(beforeHiding()), SLOT(beforeHiding()));
}

void BeforeHidingSignalAdapterDelegate::beforeHiding()
{
    Run("beforeHiding()", [&] { delegate_(); });
}

BeforeClosingSignalAdapterDelegate::BeforeClosingSignalAdapterDelegate(QWidget* source,
                                                                       System::Delegate<void()> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(beforeClosing()), SLOT(beforeClosing()));
}

void BeforeClosingSignalAdapterDelegate::beforeClosing()
{
    Run("beforeClosing()", [&] { delegate_(); });
}

TriggeredSignalAdapterDelegate::TriggeredSignalAdapterDelegate(QObject* source,
                                                               System::Delegate<void(QObject*)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(triggered()), SLOT(triggered()));
}

void TriggeredSignalAdapterDelegate::triggered()
{
    QObject* const emitter = sender();
    Run("triggered()", [&] { delegate_(emitter); });
}

CustomContextMenuRequestedSignalAdapterDelegate::CustomContextMenuRequestedSignalAdapterDelegate(
    QObject* source, System::Delegate<void(QPoint const&)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(customContextMenuRequested(QPoint)), SLOT(customContextMenuRequested(QPoint)));
}

void CustomContextMenuRequestedSignalAdapterDelegate::customContextMenuRequested(QPoint const& point)
{
    Run("customContextMenuRequested(QPoint)", [&] { delegate_(point); });
}

AbstractItemDoubleClickedSignalAdapterDelegate::AbstractItemDoubleClickedSignalAdapterDelegate(
    QObject* source, System::Delegate<void(QModelIndex const&)> const& delegate)
    : SignalAdapterBase(source), delegate_(delegate)
{
    Connect(source, SIGNAL(doubleClicked(QModelIndex)), SLOT(doubleClicked(QModelIndex)));
}

void AbstractItemDoubleClickedSignalAdapterDelegate::doubleClicked(QModelIndex const& index)
{
    Run("doubleClicked(QModelIndex)", [&] { delegate_(index); });
}

} // namespace GuiUnits
} // namespace Zorv
