#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Tools {

// Renames the family of a TrueType font: in the family, full, unique and
// typographic family names the old family becomes the new one, and in the
// PostScript name the same without blanks. The file is rebuilt with fresh
// table checksums. Empty, with the reason in error, when the file is no
// TrueType font or no family name holds the old family.
QByteArray RenameFontFamily(QByteArray const& font, QString const& oldFamily, QString const& newFamily,
                            QString* error);

} // namespace Tools
} // namespace Zorv
