#include "Widgetry/GuiUnits/SignalAdapters.h"

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"

#include <QWidget>

namespace Zorv {
namespace GuiUnits {

EventSignalAdapter::EventSignalAdapter(QString const& path, QObject* source)
    : SignalAdapterBase(source), path_(path)
{
}

void EventSignalAdapter::Fire(QString const& event, QList<QVariant> const& args) const
{
    QString const eventPath = path_ + ".Events." + event;
    Run(eventPath, [&] {
        if (GuiUnitsTree::GetInstance() != nullptr)
            Executable::ExecuteChildrenVariant(eventPath, args);
    });
}

ClickedSignalAdapter::ClickedSignalAdapter(QString const& path, QWidget* widget) : EventSignalAdapter(path, widget)
{
    Connect(widget, SIGNAL(clicked()), SLOT(clicked()));
}

void ClickedSignalAdapter::clicked()
{
    Fire("Clicked");
}

BeforeHidingSignalAdapter::BeforeHidingSignalAdapter(QString const& path, QWidget* form)
    : EventSignalAdapter(path, form)
{
    Connect(form, SIGNAL(beforeHiding()), SLOT(beforeHiding()));
}

void BeforeHidingSignalAdapter::beforeHiding()
{
    Fire("BeforeHiding");
}

BeforeClosingSignalAdapter::BeforeClosingSignalAdapter(QString const& path, QWidget* form)
    : EventSignalAdapter(path, form)
{
    Connect(form, SIGNAL(beforeClosing()), SLOT(beforeClosing()));
}

void BeforeClosingSignalAdapter::beforeClosing()
{
    Fire("BeforeClosing");
}

LinkActivatedSignalAdapter::LinkActivatedSignalAdapter(QString const& path, QWidget* label)
    : EventSignalAdapter(path, label)
{
    Connect(label, SIGNAL(linkActivated(QString)), SLOT(linkActivated(QString)));
}

void LinkActivatedSignalAdapter::linkActivated(QString const& link)
{
    Fire("LinkClicked", {link});
    Fire("Clicked");
}

TrayIconActivatedSignalAdapter::TrayIconActivatedSignalAdapter(QString const& nodePath, QObject* source)
    : EventSignalAdapter(nodePath, source)
{
    Connect(source, SIGNAL(activated(QSystemTrayIcon::ActivationReason)),
            SLOT(activated(QSystemTrayIcon::ActivationReason)));
}

void TrayIconActivatedSignalAdapter::activated(QSystemTrayIcon::ActivationReason reason)
{
    int const code = reason >= QSystemTrayIcon::Context && reason <= QSystemTrayIcon::MiddleClick ? reason : 0;
    Fire("TrayIconActivated", {code});
}

MessageClickedSignalAdapter::MessageClickedSignalAdapter(QString const& nodePath, QObject* source)
    : EventSignalAdapter(nodePath, source)
{
    Connect(source, SIGNAL(messageClicked()), SLOT(messageClicked()));
}

void MessageClickedSignalAdapter::messageClicked()
{
    Fire("BalloonClicked");
}

} // namespace GuiUnits
} // namespace Zorv
