// Declares one slot per cached getter of a resource catalogue inside a class
// body, named after the getter. The includer defines RESOURCE_CATALOGUE,
// undefined here. No include guard: included once per catalogue.
#define RESOURCE_TEXT_FILE(name, file) QString name##Slot_;
#define RESOURCE_LITERAL(name, literal) QString name##Slot_;
#define RESOURCE_PICTURE(name, file, width, height) QPixmap name##Slot_;
#define RESOURCE_ICON(name, file) QIcon name##Slot_;
#include RESOURCE_CATALOGUE
#undef RESOURCE_CATALOGUE
