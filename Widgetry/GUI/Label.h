#pragma once

#include <QLabel>
#include <QPointF>

namespace Zorv {
namespace GUI {

// The skins' label: links show a pointing hand and are emitted, not opened.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent);

    // Text shadows are not drawn on this platform.
    void setTextShadow(QPointF const& offset, unsigned argb);
    // Mouse selection with the I-beam cursor, or neither.
    void setSelectable(bool selectable);

private slots:
    void linkHovered(QString const& link);
};

} // namespace GUI
} // namespace Zorv
