// Opens a resource catalogue: every row macro the includer left undefined
// expands to nothing, and the state families expand to their single rows.
// No include guard: each catalogue file includes it at its top and
// ResourceCatalogueRowsEnd.h at its end.
//
// Row shapes:
//   RESOURCE_TEXT_FILE(name, file)            a resource file read once as UTF-8
//   RESOURCE_LITERAL(name, literal)           a fixed text copied on first use
//   RESOURCE_COMPUTED(name)                   a text made at each call (written by hand)
//   RESOURCE_COMPUTED_CONST(name)             the same, a const getter
//   RESOURCE_PICTURE(name, file, width, height)
//   RESOURCE_ICON(name, file)                 every image of a multi-size ".ico"
//   RESOURCE_COLOR(name, value)               0xAARRGGBB
//   RESOURCE_OFFSET(name, x, y)               a text-shadow offset
//   RESOURCE_STRENGTH(name, value)            an effect strength
//   RESOURCE_COUNT(name, value)               a phase count
//   RESOURCE_INDEXED_PICTURE(name, index)     written by hand
//   RESOURCE_INDEXED_ICON(name, index)        written by hand
//   RESOURCE_ABSTRACT_PICTURE(name, index)    pure in the generic class
//   RESOURCE_ABSTRACT_ICON(name, index)       pure in the generic class
//   RESOURCE_ARTWORK(file, width, height)     a file of the tree that no plain row names
//                                             (".ico" files carry their sizes by kind: 0, 0)
#ifndef RESOURCE_TEXT_FILE
#define RESOURCE_TEXT_FILE(name, file)
#endif
#ifndef RESOURCE_LITERAL
#define RESOURCE_LITERAL(name, literal)
#endif
#ifndef RESOURCE_COMPUTED
#define RESOURCE_COMPUTED(name)
#endif
#ifndef RESOURCE_COMPUTED_CONST
#define RESOURCE_COMPUTED_CONST(name)
#endif
#ifndef RESOURCE_PICTURE
#define RESOURCE_PICTURE(name, file, width, height)
#endif
#ifndef RESOURCE_ICON
#define RESOURCE_ICON(name, file)
#endif
#ifndef RESOURCE_COLOR
#define RESOURCE_COLOR(name, value)
#endif
#ifndef RESOURCE_OFFSET
#define RESOURCE_OFFSET(name, x, y)
#endif
#ifndef RESOURCE_STRENGTH
#define RESOURCE_STRENGTH(name, value)
#endif
#ifndef RESOURCE_COUNT
#define RESOURCE_COUNT(name, value)
#endif
#ifndef RESOURCE_INDEXED_PICTURE
#define RESOURCE_INDEXED_PICTURE(name, index)
#endif
#ifndef RESOURCE_INDEXED_ICON
#define RESOURCE_INDEXED_ICON(name, index)
#endif
#ifndef RESOURCE_ABSTRACT_PICTURE
#define RESOURCE_ABSTRACT_PICTURE(name, index)
#endif
#ifndef RESOURCE_ABSTRACT_ICON
#define RESOURCE_ABSTRACT_ICON(name, index)
#endif
#ifndef RESOURCE_ARTWORK
#define RESOURCE_ARTWORK(file, width, height)
#endif

// Families of button looks, in the order Normal, Hover, Pressed, Disabled.
#define RESOURCE_PICTURE_STATES3(stem, normal, hover, pressed, width, height) \
    RESOURCE_PICTURE(stem##Normal, normal, width, height)                     \
    RESOURCE_PICTURE(stem##Hover, hover, width, height)                       \
    RESOURCE_PICTURE(stem##Pressed, pressed, width, height)
#define RESOURCE_PICTURE_STATES4(stem, normal, hover, pressed, disabled, width, height) \
    RESOURCE_PICTURE_STATES3(stem, normal, hover, pressed, width, height)               \
    RESOURCE_PICTURE(stem##Disabled, disabled, width, height)
// The full resource path of each look, for rich text.
#define RESOURCE_PATH_STATES4(stem, normal, hover, pressed, disabled) \
    RESOURCE_LITERAL(stem##Normal, ":/Resources/" normal)             \
    RESOURCE_LITERAL(stem##Hover, ":/Resources/" hover)               \
    RESOURCE_LITERAL(stem##Pressed, ":/Resources/" pressed)           \
    RESOURCE_LITERAL(stem##Disabled, ":/Resources/" disabled)
#define RESOURCE_COLOR_STATES3(stem, normal, hover, pressed) \
    RESOURCE_COLOR(stem##Normal, normal)                      \
    RESOURCE_COLOR(stem##Hover, hover)                        \
    RESOURCE_COLOR(stem##Pressed, pressed)
#define RESOURCE_COLOR_STATES4(stem, normal, hover, pressed, disabled) \
    RESOURCE_COLOR_STATES3(stem, normal, hover, pressed)               \
    RESOURCE_COLOR(stem##Disabled, disabled)
