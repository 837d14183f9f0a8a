// Declares the getters of one resource catalogue inside a class body. The
// includer defines RESOURCE_CATALOGUE (the catalogue's file) and
// RESOURCE_DECLARATION_SUFFIX (empty, or override); both are undefined here.
// No include guard: included once per catalogue.
#define RESOURCE_TEXT_FILE(name, file) virtual QString const& name() RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_LITERAL(name, literal) virtual QString const& name() RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_COMPUTED(name) virtual QString name() RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_COMPUTED_CONST(name) virtual QString name() const RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_PICTURE(name, file, width, height) virtual QPixmap const& name() RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_ICON(name, file) virtual QIcon const& name() RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_COLOR(name, value) virtual QRgb name() const RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_OFFSET(name, x, y) virtual QPointF name() const RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_STRENGTH(name, value) virtual double name() const RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_COUNT(name, value) virtual int name() const RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_INDEXED_PICTURE(name, index) virtual QPixmap const& name(index) RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_INDEXED_ICON(name, index) virtual QIcon const& name(index) RESOURCE_DECLARATION_SUFFIX;
#define RESOURCE_ABSTRACT_PICTURE(name, index) virtual QPixmap const& name(index) = 0;
#define RESOURCE_ABSTRACT_ICON(name, index) virtual QIcon const& name(index) = 0;
#include RESOURCE_CATALOGUE
#undef RESOURCE_CATALOGUE
#undef RESOURCE_DECLARATION_SUFFIX
