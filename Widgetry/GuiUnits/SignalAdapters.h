#pragma once

#include "Widgetry/GuiUnits/SignalAdapterBase.h"

#include <QSystemTrayIcon>

class QWidget;

namespace Zorv {
namespace GuiUnits {

// Adapters that fire an event of the units tree: path + ".Events.<Name>".
class EventSignalAdapter : public SignalAdapterBase
{
    Q_OBJECT

protected:
    EventSignalAdapter(QString const& path, QObject* source);
    void Fire(QString const& event, QList<QVariant> const& args = QList<QVariant>()) const;

private:
    QString path_;
};

// "clicked()" fires "Events.Clicked".
class ClickedSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    ClickedSignalAdapter(QString const& path, QWidget* widget);
private slots:
    void clicked();
};

// A Form's beforeHiding() fires "Events.BeforeHiding".
class BeforeHidingSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    BeforeHidingSignalAdapter(QString const& path, QWidget* form);
private slots:
    void beforeHiding();
};

// A Form's beforeClosing() fires "Events.BeforeClosing".
class BeforeClosingSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    BeforeClosingSignalAdapter(QString const& path, QWidget* form);
private slots:
    void beforeClosing();
};

// "linkActivated(QString)" fires "Events.LinkClicked" with the link, then "Events.Clicked".
class LinkActivatedSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    LinkActivatedSignalAdapter(QString const& path, QWidget* label);
private slots:
    void linkActivated(QString const& link);
};

// A tray icon's activation fires "Events.TrayIconActivated" with the reason:
// 1 context menu, 2 double click, 3 single click, 4 middle click, else 0.
class TrayIconActivatedSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    TrayIconActivatedSignalAdapter(QString const& nodePath, QObject* source);
private slots:
    void activated(QSystemTrayIcon::ActivationReason reason);
};

// "messageClicked()" fires "Events.BalloonClicked".
class MessageClickedSignalAdapter : public EventSignalAdapter
{
    Q_OBJECT
public:
    MessageClickedSignalAdapter(QString const& nodePath, QObject* source);
private slots:
    void messageClicked();
};

} // namespace GuiUnits
} // namespace Zorv
