#pragma once

#include <QLabel>
#include <QPointF>

namespace Zorv {
namespace GUI {

// The skins' label: links show a pointing hand and are emitted, not opened.
// An eliding label cuts a plain text that does not fit at the right, "…" in
// its place, and then carries the whole text as its tooltip.
class Label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit Label(QWidget* parent);

    // Text shadows are not drawn on this platform.
    void setTextShadow(QPointF const& offset, unsigned argb);
    // Mouse selection with the I-beam cursor, or neither.
    void setSelectable(bool selectable);
    // Off by default. An eliding label asks its layout for no more than "…".
    void setEliding(bool eliding);
    // The text as drawn: elided where it does not fit.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void linkHovered(QString const& link);

private:
    bool eliding_ = false;
    // Whether the tooltip shown is the cut text's.
    bool elisionTip_ = false;
};

} // namespace GUI
} // namespace Zorv
