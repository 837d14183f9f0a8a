// Defines the plain getters of one resource catalogue for a class. The
// includer defines RESOURCE_CLASS and RESOURCE_CATALOGUE, both undefined here;
// computed and indexed getters are written by hand. No include guard.
#define RESOURCE_TEXT_FILE(name, file) \
    QString const& RESOURCE_CLASS::name() { return LazyInitText(name##Slot_, ResourcePath(file)); }
#define RESOURCE_LITERAL(name, literal) \
    QString const& RESOURCE_CLASS::name() { return LazyInitString(name##Slot_, literal); }
#define RESOURCE_PICTURE(name, file, width, height) \
    QPixmap const& RESOURCE_CLASS::name() { return LazyInitPixmap(name##Slot_, ResourcePath(file)); }
#define RESOURCE_ICON(name, file) \
    QIcon const& RESOURCE_CLASS::name() { return LazyInitIcon(name##Slot_, ResourcePath(file)); }
#define RESOURCE_COLOR(name, value) \
    QRgb RESOURCE_CLASS::name() const { return value; }
#define RESOURCE_OFFSET(name, x, y) \
    QPointF RESOURCE_CLASS::name() const { return QPointF(x, y); }
#define RESOURCE_STRENGTH(name, value) \
    double RESOURCE_CLASS::name() const { return value; }
#define RESOURCE_COUNT(name, value) \
    int RESOURCE_CLASS::name() const { return value; }
#include RESOURCE_CATALOGUE
#undef RESOURCE_CLASS
#undef RESOURCE_CATALOGUE
