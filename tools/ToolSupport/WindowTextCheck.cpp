/*
 * Gathers the texts that a window's labels, buttons, tab bars and closed lists draw, and reports
 * those that are cut, do not fit or are hard to read, along with widgets that stick out of their
 * parents. CheckWindowTexts polishes the visible child widgets first, then makes three passes over
 * them: geometry, elision, and the texts themselves. TextsOf turns widgets into ShownText records,
 * which carry all that the size and contrast steps need, so those steps hardly depend on the
 * widget's class. Sizes come from font metrics or a text document. Backgrounds come from the
 * grabbed image, and ink colours from palettes and rich text formats.
 */
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Zorv {
namespace Tools {

namespace {

// WCAG 2.1 AA: normal text, and large text (bold from 14 pt, any from 18 pt).
double const NormalTextContrast = 4.5;
double const LargeTextContrast = 3.0;
// Points become pixels at 96 per inch: 14 pt is about 18.67 px here, and 18 pt below is 24 px. The
// 72.0 keeps the division from truncating.
double const LargeBoldTextPixels = 14 * 96 / 72.0;
double const LargeTextPixels = 18 * 96 / 72.0;
// Longer texts are cut in the messages: the name and the start find them.
int const QuotedTextLength = 40;

// One text as a widget draws it.
struct ShownText
{
    // Not owned. A tab bar gives one record for each tab, so the same widget can stand in several
    // records.
    QWidget* widget;
    QString text;
    bool rich;
    bool wraps;
    QFont font;
    // Where the widget lays the text out, in its own coordinates.
    QRect contents;
    Qt::Alignment alignment;
    // The colour for the whole text, except where a part of a rich text sets its own; see InksOf.
    QColor color;
};

QString Quoted(QString text)
{
    // Line breaks become spaces so that a fault stays on one line. A text of 41 characters is told
    // as its first 40 and three dots.
    text.replace('\n', ' ');
    return '"' + (text.size() > QuotedTextLength ? text.left(QuotedTextLength) + "..." : text) + '"';
}

QColor Foreground(QWidget const* widget)
{
    // An enabled widget is read from the Active group even when its window has no focus, so the
    // result does not hang on which window is active.
    return widget->palette().color(widget->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   widget->foregroundRole());
}

// A rich text laid out as a label lays it out: no margin, wrapped to the width where it wraps.
void LayOut(QTextDocument& document, ShownText const& shown)
{
    document.setDefaultFont(shown.font);
    document.setDocumentMargin(0);
    document.setHtml(shown.text);
    // A width of -1 turns wrapping off, so the document grows as wide as its longest line.
    // NeededSize and InksOf both come through here and so see the same document.
    document.setTextWidth(shown.wraps ? shown.contents.width() : -1);
}

// The size the text would take if nothing cut it. Where the text wraps, the width is held to the
// contents and the excess shows as height, unless a single word is wider than the contents.
QSize NeededSize(ShownText const& shown)
{
    if (shown.rich)
    {
        QTextDocument document;
        LayOut(document, shown);
        // Once a text width is set, the document's size reports at least that width, so a wrapped
        // text is measured by its ideal width, the width its lines really use.
        return QSize(qCeil(shown.wraps ? document.idealWidth() : document.size().width()),
                     qCeil(document.size().height()));
    }
    QFontMetrics const metrics(shown.font);
    // Without wrapping the rectangle is practically unbounded, so the metrics report the text's
    // full width. Only the size of the result is used, so where the alignment puts it does not
    // matter.
    int const width = shown.wraps ? shown.contents.width() : QWIDGETSIZE_MAX;
    return metrics
        .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), int(shown.alignment) | (shown.wraps ? Qt::TextWordWrap : 0),
                      shown.text)
        .size();
}

QString PlainButtonText(QString text)
{
    // Doubled ampersands are parked as a control character before the single mnemonic marks go, or
    // they would be removed too: "Save && &Quit" ends as "Save & Quit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove('&');
    return text.replace('\x01', '&');
}

// What the label draws: an eliding label tells its cut text.
QString LabelText(QLabel const* label)
{
    QVariant const shown = label->property("shownText");
    return shown.isValid() ? shown.toString() : label->text();
}

void AddLabel(QList<ShownText>& texts, QLabel* label)
{
    // A label that holds a pixmap draws that and no text, so there is nothing to measure.
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return;
    // The format is judged on the label's full text, not on the cut one, since a cut can take away
    // the tags that mark it as rich.
    bool const rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    int const margin = label->margin();
    QRect const contents = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    texts << ShownText{label,        LabelText(label),  rich, label->wordWrap(), label->font(),
                       contents,     label->alignment(), Foreground(label)};
}

// What a closed list draws: an eliding one tells its cut text.
QString ComboText(QComboBox const* combo)
{
    QVariant const shown = combo->property("shownText");
    return shown.isValid() ? shown.toString() : combo->currentText();
}

// A cut text must be whole in the label's or the list's tooltip.
QString ElisionFault(QWidget const* widget, QWidget const* window)
{
    // Both stay empty for a widget that is neither a label nor a list, so they compare equal and
    // no fault comes back.
    QString whole, shown;
    if (auto const* label = qobject_cast<QLabel const*>(widget))
        whole = label->text(), shown = LabelText(label);
    else if (auto const* combo = qobject_cast<QComboBox const*>(widget))
        whole = combo->currentText(), shown = ComboText(combo);
    if (shown == whole || widget->toolTip() == whole)
        return QString();
    return QString("%1: text %2 is cut without its whole text in the tooltip")
        .arg(WidgetPath(widget, window), Quoted(whole));
}

// The rectangle a button lays its text out in, after its border and padding.
QRect ButtonContents(QAbstractButton* button)
{
    QStyleOptionButton option;
    // Fills in the rectangle, state, direction and font metrics from the widget; the text and icon
    // are a button's own and must be set by hand.
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QPushButton*>(button) == nullptr)
        return button->contentsRect();
    QRect contents = button->style()->subElementRect(element, &option, button);
    // The icon and a gap of 4 px come off the text's room: with a 16 px icon the left edge moves
    // by 20 px.
    if (!button->icon().isNull())
        contents.setLeft(contents.left() + button->iconSize().width() + 4);
    return contents;
}

void AddButton(QList<ShownText>& texts, QAbstractButton* button)
{
    if (button->text().isEmpty())
        return;
    Qt::Alignment const alignment =
        qobject_cast<QPushButton*>(button) != nullptr ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    texts << ShownText{button,    PlainButtonText(button->text()), false, false, button->font(), ButtonContents(button),
                       alignment, Foreground(button)};
}

// A closed list's current text, in its edit field less the pixel the styles keep on either side.
void AddCombo(QList<ShownText>& texts, QComboBox* combo)
{
    // An editable list shows its text in a line edit child, and TextsOf takes no texts from line
    // edits.
    if (combo->isEditable() || combo->currentText().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    QRect const field = combo->style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                            .adjusted(1, 0, -1, 0);
    texts << ShownText{combo, ComboText(combo), false, false, combo->font(), field, Qt::AlignLeft | Qt::AlignVCenter,
                       Foreground(combo)};
}

void AddTabs(QList<ShownText>& texts, QTabBar* tabBar)
{
    // The style's horizontal space counts both sides of a tab together, so half comes off each: 24
    // px leaves 12 px left and 12 px right.
    int const space = tabBar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabBar);
    for (int tab = 0; tab < tabBar->count(); ++tab)
    {
        QRect const rect = tabBar->tabRect(tab).adjusted(space / 2, 0, -space / 2, 0);
        // A tab's own text colour is invalid until one is set; the bar's foreground then holds.
        QColor const color = tabBar->tabTextColor(tab).isValid() ? tabBar->tabTextColor(tab) : Foreground(tabBar);
        texts << ShownText{tabBar, PlainButtonText(tabBar->tabText(tab)), false, false, tabBar->font(), rect,
                           Qt::AlignCenter, color};
    }
}

// Widgets of other classes add nothing. Subclasses are caught by their base, so a new kind of text
// widget needs a branch here only if it derives from none of these.
QList<ShownText> TextsOf(QList<QWidget*> const& widgets)
{
    QList<ShownText> texts;
    for (QWidget* widget : widgets)
    {
        if (auto* label = qobject_cast<QLabel*>(widget))
            AddLabel(texts, label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            AddButton(texts, button);
        else if (auto* tabBar = qobject_cast<QTabBar*>(widget))
            AddTabs(texts, tabBar);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            AddCombo(texts, combo);
    }
    return texts;
}

// A scrolled widget is larger than its viewport on purpose.
bool IsScrolled(QWidget const* widget)
{
    // Only a direct child of the viewport counts. Widgets deeper inside the scrolled one are still
    // held to their own parents.
    QWidget const* parent = widget->parentWidget();
    auto const* area = parent != nullptr ? qobject_cast<QAbstractScrollArea const*>(parent->parentWidget()) : nullptr;
    return area != nullptr && area->viewport() == parent;
}

// The largest excess over the four sides, not their sum, and 0 when the inner rectangle fits. Both
// must be in the same coordinates: a widget at x 90, 20 px wide, in a parent 100 px wide gives 109
// - 99 = 10.
int OverflowOutOf(QRect const& inner, QRect const& outer)
{
    return std::max({outer.left() - inner.left(), outer.top() - inner.top(), inner.right() - outer.right(),
                     inner.bottom() - outer.bottom(), 0});
}

// Undoes the sRGB curve for each channel and weighs the results. The weights add up to 1, so black
// gives 0 and white 1. Alpha is ignored.
double RelativeLuminance(QColor const& color)
{
    auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double ContrastRatio(QColor const& a, QColor const& b)
{
    double const la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel of median luminance in the rectangle; invalid when it holds none.
QColor MedianBackground(QImage const& grab, QRect const& rect)
{
    // Clipped to the image, as reading a pixel outside it is an error.
    QRect const area = rect.intersected(grab.rect());
    QList<QPair<double, QRgb>> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            QRgb const pixel = grab.pixel(x, y);
            pixels << qMakePair(RelativeLuminance(QColor(pixel)), pixel);
        }
    }
    if (pixels.isEmpty())
        return QColor();
    // The grab holds the text as well as what lies behind it. The median finds the background as
    // long as the glyphs cover less than half of the box, and it is a colour really present, where
    // a mean would blend ink and background. Only the middle element has to be in place, so a full
    // sort is not needed.
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                     [](auto const& a, auto const& b) { return a.first < b.first; });
    return QColor(pixels[pixels.size() / 2].second);
}

double RequiredContrast(QWidget const* widget, QFont const& font)
{
    if (!widget->isEnabled())
        return LargeTextContrast;
    // The pixel size is -1 for a font set in points, which is then converted at the widget's
    // resolution. At 96 dpi, 12 pt is 16 px and needs 4.5, while bold 14 pt just reaches the large
    // limit and needs 3.0.
    double const pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * widget->logicalDpiY() / 72.0;
    bool const large = pixels >= LargeTextPixels || (font.weight() >= QFont::Bold && pixels >= LargeBoldTextPixels);
    return large ? LargeTextContrast : NormalTextContrast;
}

// Each colour a text is drawn in, with the font of its part.
QList<QPair<QColor, QFont>> InksOf(ShownText const& shown)
{
    // A plain text has one ink. A rich one gives an entry for each run of equal format, so a
    // colour used in several runs is checked, and may be reported, several times.
    if (!shown.rich)
        return {qMakePair(shown.color, shown.font)};
    QTextDocument document;
    LayOut(document, shown);
    QList<QPair<QColor, QFont>> inks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
        {
            QTextCharFormat const format = fragment.fragment().charFormat();
            // Pictures and blanks carry no ink of the text.
            if (format.isImageFormat() || fragment.fragment().text().trimmed().isEmpty())
                continue;
            QColor const color = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                   : shown.color;
            // The run's font only holds what the markup set; resolving fills the rest, such as the
            // size, from the label's font.
            inks << qMakePair(color, format.font().resolve(shown.font));
        }
    }
    return inks;
}

// How far a text's shadow's box edges lie from its text's: a pixel down, a
// little taller.
int const ShadowOffsetPixels = 3;

// A label drawn under a sibling label of the same text, a few pixels apart,
// is that text's shadow: it is never read on its own, so its ink is no text's.
bool IsShadowLabel(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    QWidget* parent = widget->parentWidget();
    if (label == nullptr || parent == nullptr)
        return false;
    QObjectList const& stacking = parent->children();
    // Children are kept in stacking order, later ones drawn on top, so only labels after this one
    // can cover it. The upper label of such a pair therefore does not count as a shadow and keeps
    // its contrast check.
    for (int above = stacking.indexOf(label) + 1; above < stacking.size(); ++above)
    {
        auto* text = qobject_cast<QLabel*>(stacking[above]);
        if (text == nullptr || !text->isVisibleTo(parent) || text->text() != label->text())
            continue;
        QRect const a = label->geometry(), b = text->geometry();
        if (std::abs(a.left() - b.left()) <= ShadowOffsetPixels && std::abs(a.top() - b.top()) <= ShadowOffsetPixels &&
            std::abs(a.right() - b.right()) <= ShadowOffsetPixels &&
            std::abs(a.bottom() - b.bottom()) <= ShadowOffsetPixels)
            return true;
    }
    return false;
}

QString HexOf(QColor const& color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

QString WidgetPath(QWidget const* widget, QWidget const* window)
{
    QStringList names;
    // Stops below the window and after two names. Unnamed levels are passed over without counting:
    // "title" in an unnamed box in "header" gives "header/title", and an unnamed widget is told by
    // its two nearest named ancestors.
    for (QWidget const* w = widget; w != nullptr && w != window && names.size() < 2; w = w->parentWidget())
    {
        if (!w->objectName().isEmpty())
            names.prepend(w->objectName());
    }
    return names.isEmpty() ? QString(widget->metaObject()->className()) : names.join('/');
}

QStringList CheckWindowTexts(QWidget* window, QImage const& grab)
{
    QList<QWidget*> widgets;
    // Polishing applies the style and style sheet, which can change fonts and palettes. The whole
    // list is polished before anything is measured, so no pass reads a value that a later polish
    // would change.
    window->ensurePolished();
    for (QWidget* widget : window->findChildren<QWidget*>())
    {
        // Child windows such as dialogs are placed in screen coordinates, not in their parent's,
        // and are not part of this window's picture. Visibility is asked relative to the window,
        // so the window itself need not be shown.
        if (widget->isWindow() || !widget->isVisibleTo(window))
            continue;
        widget->ensurePolished();
        widgets << widget;
    }
    QStringList faults;
    for (QWidget* widget : widgets)
    {
        // A widget's geometry is in its parent's coordinates, as is the parent's own rectangle.
        // The parent is never null here, since the list holds only descendants of the window.
        int const overflow = OverflowOutOf(widget->geometry(), widget->parentWidget()->rect());
        if (overflow > 0 && !IsScrolled(widget))
        {
            QRect const at = widget->geometry();
            faults << QString("%1: sticks out of %2 by %3 px (%4,%5 %6x%7 in %8x%9)")
                          .arg(WidgetPath(widget, window), WidgetPath(widget->parentWidget(), window))
                          .arg(overflow)
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height())
                          .arg(widget->parentWidget()->width())
                          .arg(widget->parentWidget()->height());
        }
    }
    for (QWidget* widget : widgets)
    {
        QString const fault = ElisionFault(widget, window);
        if (!fault.isEmpty())
            faults << fault;
    }
    for (ShownText const& shown : TextsOf(widgets))
    {
        QString const name = WidgetPath(shown.widget, window);
        QSize const needed = NeededSize(shown);
        // The worse of the two directions; zero or negative when the text fits. The fault does not
        // end the round, so the contrast of an overflowing text is still checked.
        int const overflow = std::max(needed.width() - shown.contents.width(), needed.height() - shown.contents.height());
        if (overflow > 0)
            faults << QString("%1: text %2 needs %3x%4 px in %5x%6, over by %7 px")
                          .arg(name, Quoted(shown.text))
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(shown.contents.width())
                          .arg(shown.contents.height())
                          .arg(overflow);
        // Where the text really lies, so that the median samples its surroundings and not the
        // whole widget: 60x16 centred in 100x20 starts at 20,2. The size is bounded to the
        // contents so an overflowing text does not sample its neighbours. The result is in window
        // coordinates and used as pixel positions, so the grab needs one pixel per unit.
        QRect const box = QStyle::alignedRect(shown.widget->layoutDirection(), shown.alignment,
                                              needed.boundedTo(shown.contents.size()), shown.contents)
                              .translated(shown.widget->mapTo(window, QPoint(0, 0)));
        QColor const background = MedianBackground(grab, box);
        // The background is invalid when the box is empty or lies outside the grab. Shadows skip
        // only the contrast check; their size has been checked above.
        if (!background.isValid() || IsShadowLabel(shown.widget))
            continue;
        for (auto const& ink : InksOf(shown))
        {
            double const ratio = ContrastRatio(ink.first, background);
            double const required = RequiredContrast(shown.widget, ink.second);
            // The unrounded ratio is compared, so 4.498 is a fault although the message shows it
            // as 4.50.
            if (ratio < required)
                faults << QString("%1: text %2 in %3 on %4 has contrast %5:1, needs %6:1")
                              .arg(name, Quoted(shown.text), HexOf(ink.first), HexOf(background))
                              .arg(ratio, 0, 'f', 2)
                              .arg(required, 0, 'f', 1);
        }
    }
    return faults;
}

} // namespace Tools
} // namespace Zorv
