/*
 * Draws a picture from nothing but its file name and size. PaintArtwork gets the kind of picture
 * from RoleOf, reads the state and a trailing digit out of the name, and hands over to the painter
 * function for that kind. Those functions build on the common shapes and take their colours from
 * Palette, so related pictures stay alike. They all work on one QPainter whose pen, brush and clip
 * stay in force from step to step, so a change in the order of the calls can change the picture.
 */
#include "tools/SkinArtworkGenerator/ArtworkPainter.h"

#include "tools/SkinArtworkGenerator/ArtworkPalette.h"
#include "tools/SkinArtworkGenerator/ArtworkRoles.h"
#include "tools/SkinArtworkGenerator/ArtworkShapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace Zorv {
namespace Tools {

namespace {

// The state a picture shows. There is no value for checked: it shares Pressed, which tabs, check
// boxes and switches draw as their "on" state.
enum class Look { Normal, Hover, Pressed, Disabled };

// The first match wins, so a name with both "_Checked" and "_Hover" counts as Hover. The case of
// the letters matters.
Look LookOf(QString const& file)
{
    if (file.contains("_Hover"))
        return Look::Hover;
    if (file.contains("_Pressed") || file.contains("_Checked"))
        return Look::Pressed;
    if (file.contains("_Disabled"))
        return Look::Disabled;
    return Look::Normal;
}

// Hover lightens Normal, Pressed darkens it, Disabled greys it.
QColor LookColor(QColor const& normal, Look look)
{
    switch (look)
    {
    // Qt's factors are percentages of the brightness: lighter(106) multiplies it by 1.06,
    // darker(110) divides it by 1.1.
    case Look::Hover:
        return normal.lighter(106);
    case Look::Pressed:
        return normal.darker(110);
    case Look::Disabled:
        // Ignores the given colour, so disabled controls look alike whatever their normal face is.
        return Palette.disabled;
    case Look::Normal:
        break;
    }
    return normal;
}

// The digit at the end of the file's stem, or -1.
int TrailingDigit(QString const& file)
{
    // Takes one digit directly before the extension: a name ending in "12.png" gives 2, and one
    // ending in "3_Hover.png" gives -1.
    QRegularExpressionMatch const match = QRegularExpression("(\\d)\\.(png|ico)$").match(file);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The glyph of a state icon: a cross for failures, a tick for ready, a dash
// for no network, a ring for off, a square for an absent device.
void PaintStateGlyph(QPainter& painter, QString const& file, QRectF const& box)
{
    // Draws with the pen the caller has set. The brush is cleared because the caller's disc fill
    // would otherwise fill the square and the ring too.
    painter.setBrush(Qt::NoBrush);
    QRectF const inner = Inset(box, 0.25);
    if (file.contains("Fail"))
        PaintCross(painter, inner);
    else if (file.contains("Ready"))
        PaintTick(painter, inner);
    else if (file.contains("NoNetwork"))
        painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
    else if (file.contains("DeviceAbsent"))
        painter.drawRect(inner);
    else if (file.contains("SoftwareOff"))
        painter.drawEllipse(inner);
    else
    {
        // A state with none of these words gets an open V.
        QPainterPath vee(inner.topLeft());
        vee.lineTo(inner.center().x(), inner.bottom());
        vee.lineTo(inner.topRight());
        painter.drawPath(vee);
    }
}

// In a 16 by 16 icon box is 15 wide, so the badge runs from 6 to 14.5 and its outline still lies
// inside the picture.
void PaintTrayBadge(QPainter& painter, QRectF const& box, int digit)
{
    // A badge in the lower right corner, numbered 1 to 9 or plain.
    QRectF const badge(box.width() * 0.4, box.height() * 0.4, box.width() * 0.6 - 0.5, box.height() * 0.6 - 0.5);
    painter.setPen(QPen(Palette.alert.darker(150), 1));
    painter.setBrush(Palette.alert);
    painter.drawEllipse(badge);
    // A name without a digit arrives as -1 and stays plain, like 0, so the table is never indexed
    // below 1.
    if (digit > 0)
        PaintSegments(painter, Inset(badge, 0.25), DigitSegments[digit], Qt::white);
}

// The title bar is as tall as the frame's top slice.
qreal const TitleBarHeight = 44;
qreal const WindowRadius = 5;

// Fills first and strokes last: the outline would otherwise be partly covered by the bar and the
// accent strip.
void PaintWindowFrame(QPainter& painter, QRectF const& box)
{
    QPainterPath outline;
    outline.addRoundedRect(box, WindowRadius, WindowRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette.surface);
    painter.drawPath(outline);
    // The bar is 41 high and the accent strip under it 3, together the 44 of the title bar.
    QRectF const bar(box.left(), box.top(), box.width(), TitleBarHeight - 3);
    // The bar is a plain rectangle; the clip keeps its upper corners inside the rounded outline.
    painter.setClipPath(outline);
    painter.fillRect(bar, VerticalGradient(bar, Palette.surface, Palette.surfaceDeep));
    painter.fillRect(QRectF(box.left(), bar.bottom(), box.width(), 3), Palette.accent);
    // Lifted before the outline is stroked, as the clip would cut off the outer half of the line.
    painter.setClipping(false);
    painter.setPen(QPen(Palette.accentDark, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// Title-bar controls: a square whose looks follow the buttons', with its
// meaning drawn; close marks itself in the alert colour once pointed at.
void PaintTitleButton(QPainter& painter, QString const& file, QRectF const& box, Look look)
{
    bool const close = file.contains("Close");
    // Any look but Normal recolours the mark, Disabled included.
    QColor const mark = look == Look::Normal ? Palette.mark : close ? Palette.alert : Palette.accentDark;
    PaintRaised(painter, Inset(box, 0.08), LookColor(Palette.surfaceGrey, look), Palette.line, 4);
    QRectF const inner = Inset(box, 0.32);
    painter.setPen(MarkPen(mark, 2));
    painter.setBrush(Qt::NoBrush);
    if (close)
        PaintCross(painter, inner);
    else if (file.contains("Minimize"))
        painter.drawLine(QPointF(inner.left(), inner.bottom()), inner.bottomRight());
    else if (file.contains("CompactMode"))
        painter.drawRect(Inset(inner, 0.2));
    else
    {
        painter.drawRect(inner);
        painter.drawLine(QPointF(inner.left(), inner.top() + 3), QPointF(inner.right(), inner.top() + 3));
    }
}

void PaintTab(QPainter& painter, QRectF const& box, Look look)
{
    QColor const face = LookColor(Palette.surfaceGrey, look);
    QRectF const body = box.adjusted(0, 0, 0, 4); // rounded at the top only
    // The body reaches 4 pixels below the box; the clip cuts that part off, and with it the lower
    // rounded corners.
    painter.setClipRect(box);
    PaintRaised(painter, body, face, Palette.line, 5);
    // The accent strip marks the selected tab, whose "_Checked" or "_Pressed" name arrives as
    // Pressed.
    if (look == Look::Pressed)
        painter.fillRect(QRectF(box.left() + 4, box.top() + 1, box.width() - 8, 3), Palette.accent);
    painter.setClipping(false);
}

void PaintButton(QPainter& painter, QRectF const& box, QColor const& normal, QColor const& border, Look look)
{
    QColor const face = LookColor(normal, look);
    // The corner radius is a quarter of the height but at most 5: a box 12 high gets 3, one 30
    // high gets 5.
    PaintRaised(painter, box, face, look == Look::Disabled ? Palette.line : border, qMin(box.height() / 4, 5.0));
}

// White text on the dark accent; its hover text is dark, so Hover is the light tint.
void PaintPrimaryButton(QPainter& painter, QRectF const& box, Look look)
{
    // Hover and Pressed are chosen here; Normal and Disabled go through LookColor, which returns
    // the dark accent itself or the grey.
    QColor const face = look == Look::Hover     ? Palette.accentLight
                        : look == Look::Pressed ? Palette.accentDark.darker(115)
                                                : LookColor(Palette.accentDark, look);
    PaintRaised(painter, box, face, look == Look::Disabled ? Palette.line : Palette.accentDark,
                qMin(box.height() / 4, 5.0));
}

void PaintGlyphButton(QPainter& painter, QString const& file, QRectF const& box, Look look)
{
    PaintButton(painter, box, Palette.surfaceGrey, Palette.line, look);
    // Only Disabled changes the mark; on hover and press just the face behind it changes.
    QColor const mark = look == Look::Disabled ? Palette.line : Palette.mark;
    QRectF const inner = Inset(box, 0.33);
    painter.setPen(MarkPen(mark, 2));
    painter.setBrush(Qt::NoBrush);
    if (file.startsWith("Delete"))
        PaintCross(painter, inner);
    else if (file.startsWith("Edit"))
    {
        // A pencil: a slanted stroke with its tip.
        painter.drawLine(inner.topRight(), QPointF(inner.left() + 2, inner.bottom() - 2));
        // A short foot at the lower left stands for the point.
        painter.drawLine(QPointF(inner.left(), inner.bottom()), QPointF(inner.left() + 3, inner.bottom()));
    }
    else
    {
        // Any other name gets a chevron that points down, since y grows downwards.
        QPainterPath chevron(QPointF(inner.left(), inner.top() + inner.height() * 0.3));
        chevron.lineTo(inner.center().x(), inner.top() + inner.height() * 0.75);
        chevron.lineTo(inner.right(), inner.top() + inner.height() * 0.3);
        painter.drawPath(chevron);
    }
}

void PaintCheckBox(QPainter& painter, QRectF const& box, Look look)
{
    // "_Checked" files come in as Pressed. Hover and Disabled are drawn just like Normal.
    bool const checked = look == Look::Pressed;
    QRectF const square = Inset(box, 0.06);
    painter.setPen(QPen(checked ? Palette.accentDark : Palette.mark.lighter(200), 1));
    painter.setBrush(checked ? Palette.accent : Palette.surface);
    painter.drawRoundedRect(square, 3, 3);
    if (checked)
    {
        painter.setPen(MarkPen(Qt::white, 2));
        PaintTick(painter, Inset(square, 0.22));
    }
}

// The right edge's switch: "3G" or the Wi-Fi fan; on (pressed) in the accent.
void PaintSwitch(QPainter& painter, QString const& file, QRectF const& box, Look look)
{
    // As with the check box, only Pressed changes the drawing.
    bool const on = look == Look::Pressed;
    QColor const face = on ? Palette.accent : Palette.surfaceGrey;
    QColor const mark = on ? QColor(Qt::white) : Palette.mark;
    QRectF const body = box.adjusted(0, 0, 5, 0); // rounded on the left only
    painter.setClipRect(box);
    PaintRaised(painter, body, face, on ? Palette.accentDark : Palette.line, 5);
    // The clip served only to cut the right-hand corners off the body; the mark is drawn without
    // it.
    painter.setClipping(false);
    QRectF const markBox = CentredSquare(box, 0.6);
    if (file.contains("Wifi"))
        PaintWifiFan(painter, markBox, 4, 4, mark);
    else
    {
        // Two characters of 0.4 of the width leave a gap of 0.2: in a mark 30 wide, 12 + 6 + 12.
        // The height is 0.7 of the square, centred by top.
        qreal const w = markBox.width() * 0.4, h = markBox.height() * 0.7;
        qreal const top = markBox.center().y() - h / 2;
        PaintSegments(painter, QRectF(markBox.left(), top, w, h), DigitSegments[3], mark);
        PaintSegments(painter, QRectF(markBox.right() - w, top, w, h), LetterGSegments, mark);
    }
}

void PaintPictogram(QPainter& painter, QRectF const& box, Look look)
{
    QColor const color = look == Look::Normal ? Palette.accent : LookColor(Palette.accent, look);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // A white dot on a disc, both centred in the box; the dot must come second to lie on top.
    painter.drawEllipse(CentredSquare(box, 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(CentredSquare(box, 0.3));
}

void PaintConnectionMode(QPainter& painter, QString const& file, QRectF const& box)
{
    // A name that ends in "_3g.png" yields the digit 3; the letter must be a small g directly
    // before the extension.
    QRegularExpressionMatch const generation = QRegularExpression("_(\\d)g\\.png$").match(file);
    QRectF const square = CentredSquare(box, 0.9);
    // Without a generation in the name the tile is grey instead of the accent, and both character
    // places below get the same neutral mark.
    PaintRaised(painter, square, generation.hasMatch() ? Palette.accent : Palette.surfaceGrey, Palette.line, 4);
    QColor const mark = generation.hasMatch() ? QColor(Qt::white) : Palette.line;
    QRectF const markBox = Inset(square, 0.25);
    qreal const w = markBox.width() * 0.42;
    int const first = generation.hasMatch() ? DigitSegments[generation.captured(1).toInt()] : 0x40;
    PaintSegments(painter, QRectF(markBox.left(), markBox.top(), w, markBox.height()), first, mark);
    PaintSegments(painter, QRectF(markBox.right() - w, markBox.top(), w, markBox.height()),
                  generation.hasMatch() ? LetterGSegments : 0x40, mark);
    if (file.contains("Roaming"))
    {
        // A corner flag marks roaming.
        QPainterPath flag(square.topRight());
        flag.lineTo(square.right() - square.width() * 0.35, square.top());
        flag.lineTo(square.right(), square.top() + square.height() * 0.35);
        painter.fillPath(flag, Palette.warning);
    }
}

void PaintStatusIcon(QPainter& painter, QString const& file, QRectF const& box)
{
    QRectF const disc = CentredSquare(box, 0.9);
    painter.setPen(Qt::NoPen);
    QRectF const inner = Inset(disc, 0.28);
    // The warning sign has a shape of its own and returns early, so the disc below is drawn for
    // the other icons only.
    if (file.startsWith("Warning"))
    {
        QPainterPath triangle(QPointF(disc.center().x(), disc.top()));
        triangle.lineTo(disc.bottomRight());
        triangle.lineTo(disc.bottomLeft());
        painter.fillPath(triangle, Palette.warning);
        painter.setPen(MarkPen(Palette.mark, 2));
        // The exclamation mark is a line that stops 3 pixels above the bottom of the inner box,
        // with a single point there as its dot.
        painter.drawLine(QPointF(disc.center().x(), inner.top() + 2), QPointF(disc.center().x(), inner.bottom() - 3));
        painter.drawPoint(QPointF(disc.center().x(), inner.bottom()));
        return;
    }
    painter.setBrush(file.startsWith("Error") ? Palette.alert : file.startsWith("Roaming") ? Palette.warning
                                                                                          : Palette.accent);
    painter.drawEllipse(disc);
    painter.setPen(MarkPen(Qt::white, 2));
    if (file.startsWith("Error"))
        PaintCross(painter, inner);
    else if (file.startsWith("Ready"))
        PaintTick(painter, inner);
    else
    {
        // Any other name gets a ring with a line across it.
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 360 * 16 is the full circle.
        painter.drawArc(inner, 0, 360 * 16);
        painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
    }
}

void PaintLogo(QPainter& painter, QRectF const& box)
{
    // The mark is a square as high as the picture, and the two bars share the width to its right.
    // In a box of 100 by 20 the bars start 25 from the left and are 75 and 45 long, so the picture
    // must be wider than 1.25 times its height.
    QRectF const mark(box.left(), box.top(), box.height(), box.height());
    PaintRaised(painter, mark, Palette.accent, Palette.accentDark, box.height() / 5);
    PaintSignalBars(painter, Inset(mark, 0.22), 5, Qt::white);
    qreal const lineLeft = mark.right() + box.height() * 0.25;
    painter.fillRect(QRectF(lineLeft, box.top() + box.height() * 0.3, box.right() - lineLeft, box.height() * 0.16),
                     Palette.accent);
    painter.fillRect(
        QRectF(lineLeft, box.top() + box.height() * 0.58, (box.right() - lineLeft) * 0.6, box.height() * 0.12),
        Palette.line);
}

void PaintDevice(QPainter& painter, QString const& file, QRectF const& box)
{
    if (file.startsWith("SIM"))
    {
        QRectF const card = Inset(box, 0.08);
        QPainterPath outline(card.topLeft());
        // The cut corner takes a quarter of the height in both directions, which keeps its edge at
        // 45 degrees.
        outline.lineTo(card.right() - card.height() * 0.25, card.top());
        outline.lineTo(card.right(), card.top() + card.height() * 0.25);
        outline.lineTo(card.bottomRight());
        outline.lineTo(card.bottomLeft());
        outline.closeSubpath();
        painter.setPen(QPen(Palette.line.darker(120), 1));
        painter.setBrush(VerticalGradient(card, Palette.surface, Palette.surfaceDeep));
        painter.drawPath(outline);
        QRectF const chip(card.left() + card.width() * 0.15, card.center().y() - card.height() * 0.2,
                          card.width() * 0.3, card.height() * 0.4);
        PaintRaised(painter, chip, Palette.warning, Palette.warning.darker(130), 3);
        return;
    }
    // A modem stick: a grey body with the accent cap on its plug end.
    QRectF const body(box.left() + box.width() * 0.05, box.center().y() - box.height() * 0.25,
                      box.width() * 0.75, box.height() * 0.5);
    PaintRaised(painter, body, Palette.surfaceDeep, Palette.line.darker(120), body.height() / 4);
    // The cap starts 2 pixels inside the body, so that no gap shows between the two shapes.
    PaintRaised(painter, QRectF(body.right() - 2, body.top() + body.height() * 0.2, box.width() * 0.15,
                                body.height() * 0.6),
                Palette.accent, Palette.accentDark, 2);
    // The bars get a square at the left end of the stick, as high as the body.
    PaintSignalBars(painter, Inset(QRectF(body.left(), body.top(), body.height(), body.height()), 0.25), 3,
                    Palette.accent);
}

// An envelope at the strip's left and the status's mark beside it: an arrow
// into it (received), dots (sending), a tick (sent), two ticks (delivered),
// a cross (failed).
void PaintMessageStatus(QPainter& painter, QString const& file, QRectF const& box)
{
    // Every measure is a share of the height: envelope 1.4, gap 0.4, mark 0.8, and 0.5 more for a
    // second tick. A strip must therefore be about 3.1 times as wide as it is high to show
    // everything.
    qreal const h = box.height();
    QRectF const envelope(box.left(), box.top() + h * 0.15, h * 1.4, h * 0.7);
    painter.setPen(QPen(Palette.mark, 1));
    painter.setBrush(Palette.surface);
    painter.drawRect(envelope);
    QPainterPath flap(envelope.topLeft());
    flap.lineTo(envelope.center());
    flap.lineTo(envelope.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(flap);
    QRectF const mark(envelope.right() + h * 0.4, box.top() + h * 0.1, h * 0.8, h * 0.8);
    if (file.contains("Failed"))
    {
        painter.setPen(MarkPen(Palette.alert, 2));
        PaintCross(painter, mark);
    }
    else if (file.contains("Delivered") || file.contains("Succeeded"))
    {
        painter.setPen(MarkPen(Palette.accent, 2));
        PaintTick(painter, mark);
        // The second tick is the first one moved by half the height, so the two overlap.
        if (file.contains("Delivered"))
            PaintTick(painter, mark.translated(h * 0.5, 0));
    }
    else if (file.contains("Sending"))
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette.warning);
        // The dots sit 0.45 of the height apart, with a fixed radius of 1.5 pixels.
        for (int dot = 0; dot < 3; ++dot)
            painter.drawEllipse(QPointF(mark.left() + dot * h * 0.45, mark.center().y()), 1.5, 1.5);
    }
    else
    {
        painter.setPen(MarkPen(Palette.accent, 2));
        // The tip lies at the left, next to the envelope, and the shaft comes in from the right.
        QPointF const tip(mark.left(), mark.center().y());
        painter.drawLine(QPointF(mark.right(), tip.y()), tip);
        painter.drawLine(tip, tip + QPointF(h * 0.3, -h * 0.3));
        painter.drawLine(tip, tip + QPointF(h * 0.3, h * 0.3));
    }
}

} // namespace

// Width and height must be positive. Icon rows are listed with 0 by 0, so their callers have to
// pass a real size: a QImage of no size is null and cannot be painted on.
QImage PaintArtwork(QString const& file, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this, whatever the painters leave out would
    // show as noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each edge, the middle of a one-pixel line falls on pixel centres, so
    // outlines stay sharp under antialiasing. Fills that must reach the edge use full instead.
    QRectF const box(0.5, 0.5, width - 1.0, height - 1.0);
    QRectF const full(0, 0, width, height);
    Look const look = LookOf(file);
    int const digit = TrailingDigit(file);
    // A twelfth of the shorter side but at least 1: a 48 pixel icon gets 4, an 8 pixel one gets 1.
    qreal const markWidth = qMax(1.0, qMin(width, height) / 12.0);

    // There is no default case, so a compiler that checks switches over enums can point out a role
    // added without a painter.
    switch (RoleOf(file))
    {
    case Role::TrayBadge:
        PaintTrayBadge(painter, box, digit);
        break;
    case Role::TraySignal:
        PaintSignalBars(painter, Inset(box, 0.125), digit, Palette.accent);
        break;
    case Role::TrayPhase:
    case Role::Progress:
        PaintPhase(painter, box, digit, Palette.accent);
        break;
    case Role::TrayState:
        // This pen draws the disc's rim here and then the glyph in PaintStateGlyph.
        painter.setPen(MarkPen(file.contains("Fail") ? Palette.alert : Palette.mark, markWidth * 1.5));
        painter.setBrush(Palette.accentLight);
        painter.drawEllipse(box);
        PaintStateGlyph(painter, file, box);
        break;
    case Role::AppIcon:
        PaintRaised(painter, box, Palette.accent, Palette.accentDark, width / 6.0);
        PaintSignalBars(painter, Inset(box, 0.2), 5, Qt::white);
        break;
    case Role::WindowFrame:
        PaintWindowFrame(painter, box);
        break;
    case Role::Panel:
        image.fill(Palette.surface);
        break;
    case Role::FooterBar:
        painter.fillRect(full, VerticalGradient(full, Palette.surfaceGrey, Palette.surfaceDeep));
        // The line comes after the gradient, which covers the whole picture.
        painter.fillRect(QRectF(0, 0, width, 1), Palette.line);
        break;
    case Role::DotLeader:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette.line);
        painter.drawEllipse(QPointF(width / 2.0, height * 0.7), 1.0, 1.0);
        break;
    case Role::Divider:
        // The longer side gives the direction: 200 by 2 is a horizontal divider, with one row in
        // the line colour and the remaining row in the surface colour. A square picture counts as
        // vertical.
        painter.fillRect(width > height ? QRectF(0, 0, width, 1) : QRectF(0, 0, 1, height), Palette.line);
        painter.fillRect(width > height ? QRectF(0, 1, width, height - 1) : QRectF(1, 0, width - 1, height),
                         Palette.surface);
        break;
    case Role::TitleButton:
        PaintTitleButton(painter, file, box, look);
        break;
    case Role::Tab:
        PaintTab(painter, box, look);
        break;
    case Role::Button:
        PaintButton(painter, box, Palette.surfaceGrey, Palette.line, look);
        break;
    case Role::PrimaryButton:
        PaintPrimaryButton(painter, box, look);
        break;
    case Role::GlyphButton:
        PaintGlyphButton(painter, file, box, look);
        break;
    case Role::Field:
        painter.setPen(QPen(Palette.line, 1));
        painter.setBrush(LookColor(Palette.surface, look));
        painter.drawRoundedRect(box, 3, 3);
        break;
    case Role::CheckBox:
        PaintCheckBox(painter, box, look);
        break;
    case Role::Switch:
        PaintSwitch(painter, file, box, look);
        break;
    case Role::Pictogram:
        PaintPictogram(painter, box, look);
        break;
    case Role::SignalBars:
        PaintSignalBars(painter, CentredSquare(box, 0.8), digit, Palette.accent);
        break;
    case Role::WifiSignal:
        PaintWifiFan(painter, CentredSquare(box, 0.8), digit, 4, Palette.accent);
        break;
    case Role::SignalFail:
        // The level 0 is passed whatever digit the name has, and the cross is drawn over the bars.
        PaintSignalBars(painter, CentredSquare(box, 0.8), 0, Palette.accent);
        painter.setPen(MarkPen(Palette.alert, 3));
        PaintCross(painter, CentredSquare(box, 0.4));
        break;
    case Role::ConnectionMode:
        PaintConnectionMode(painter, file, box);
        break;
    case Role::ProgressChunk:
        painter.fillRect(Inset(full, 0.1), VerticalGradient(full, Palette.accent.lighter(120), Palette.accentDark));
        break;
    case Role::StatusIcon:
        PaintStatusIcon(painter, file, box);
        break;
    case Role::Tooltip:
    {
        // A triangle with its tip at the middle of the left edge.
        QPainterPath pointer(QPointF(box.right(), box.top()));
        pointer.lineTo(box.left(), box.center().y());
        pointer.lineTo(box.bottomRight());
        painter.fillPath(pointer, Palette.alert);
        break;
    }
    case Role::Logo:
        PaintLogo(painter, box);
        break;
    case Role::Device:
        PaintDevice(painter, file, box);
        break;
    case Role::MessageStatus:
        PaintMessageStatus(painter, file, box);
        break;
    // The image stays fully transparent.
    case Role::None:
        break;
    }
    return image;
}

} // namespace Tools
} // namespace Zorv
