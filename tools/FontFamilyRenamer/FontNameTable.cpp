/*
 * Rebuilds a TrueType font in memory with one family name exchanged for another. RenameFontFamily
 * cuts the file into its tables, has RenameInNameTable write a new name table, and lays all tables
 * out again behind the old directory, whose checksums, offsets and lengths it overwrites. The head
 * table's adjustment is set to zero first and computed last, because it depends on every other
 * byte of the result. Failures travel as an empty array with the reason in error, which therefore
 * must not be null.
 */
#include "tools/FontFamilyRenamer/FontNameTable.h"

#include <QList>
#include <QtEndian>

#include <algorithm>

namespace Zorv {
namespace Tools {

namespace {

int const OffsetTableSize = 12;
int const TableRecordSize = 16;
int const NameHeaderSize = 6;
int const NameRecordSize = 12;
// Where "head" keeps the adjustment that makes the whole file sum to its magic.
int const HeadChecksumAdjustmentOffset = 8;
quint32 const FileChecksumMagic = 0xB1B0AFBA;

enum NameId
{
    FamilyName = 1,
    UniqueName = 3,
    FullName = 4,
    PostScriptName = 6,
    TypographicFamilyName = 16,
    WwsFamilyName = 21
};

// One table taken out of the file. data has the exact length without padding; directoryIndex finds
// the table's directory record again after the list has been sorted by originalOffset.
struct Table
{
    QByteArray tag;
    QByteArray data;
    int directoryIndex;
    quint32 originalOffset;
};

// Like the three functions after it, checks no bounds: the caller has to make sure that the value
// lies wholly inside bytes.
quint16 Read16(QByteArray const& bytes, int offset)
{
    return qFromBigEndian<quint16>(bytes.constData() + offset);
}

quint32 Read32(QByteArray const& bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

void Write16(QByteArray& bytes, int offset, quint16 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

void Write32(QByteArray& bytes, int offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

void Pad(QByteArray& bytes)
{
    // The outer % 4 keeps an aligned array as it is: size 5 gets 3 zero bytes, size 8 gets (4 - 0)
    // % 4 = 0.
    bytes.append((4 - bytes.size() % 4) % 4, '\0');
}

// Sums big-endian 32-bit words, wrapping modulo 2^32. The parameter is a copy, so the padding does
// not reach the caller's table: the six bytes 00 00 00 01 00 02 count as 1 + 0x00020000 =
// 0x00020001.
quint32 Checksum(QByteArray bytes)
{
    Pad(bytes);
    quint32 sum = 0;
    for (int offset = 0; offset < bytes.size(); offset += 4)
        sum += Read32(bytes, offset);
    return sum;
}

// Platforms 0 (Unicode) and 3 (Windows) store UTF-16BE, platform 1 (Macintosh)
// single bytes; family names are ASCII, and Latin-1 carries any other byte
// through unchanged.
QString DecodeName(int platform, QByteArray const& bytes)
{
    if (platform == 1)
        return QString::fromLatin1(bytes);
    QString text;
    for (int offset = 0; offset + 1 < bytes.size(); offset += 2)
        text += QChar(Read16(bytes, offset));
    return text;
}

QByteArray EncodeName(int platform, QString const& text)
{
    if (platform == 1)
        return text.toLatin1();
    QByteArray bytes(text.size() * 2, '\0');
    for (int i = 0; i < text.size(); ++i)
        Write16(bytes, i * 2, text[i].unicode());
    return bytes;
}

// The name table with the family replaced; empty when it is malformed or
// no family name holds the old family.
QByteArray RenameInNameTable(QByteArray const& table, QString const& oldFamily, QString const& newFamily,
                             QString* error)
{
    if (table.size() < NameHeaderSize || Read16(table, 0) != 0)
        return *error = "the name table is not of format 0", QByteArray();
    int const count = Read16(table, 2);
    int const storage = Read16(table, 4);
    // This check must precede the loop, which reads the records unchecked. Two records, for
    // example, need 6 + 2 * 12 = 30 bytes.
    if (NameHeaderSize + count * NameRecordSize > table.size() || storage > table.size())
        return *error = "the name table's records run past its end", QByteArray();
    QByteArray records = table.left(NameHeaderSize + count * NameRecordSize);
    // The new strings follow the records directly, wherever the old storage began; with two
    // records the storage offset becomes 30.
    Write16(records, 4, records.size());
    QByteArray strings;
    bool familyRenamed = false;
    for (int i = 0; i < count; ++i)
    {
        int const record = NameHeaderSize + i * NameRecordSize;
        int const platform = Read16(table, record);
        int const id = Read16(table, record + 6);
        int const length = Read16(table, record + 8);
        int const offset = storage + Read16(table, record + 10);
        if (offset + length > table.size())
            return *error = QString("name %1 runs past the table's end").arg(id), QByteArray();
        QByteArray bytes = table.mid(offset, length);
        QString const text = DecodeName(platform, bytes);
        QString renamed = text;
        if (id == FamilyName || id == UniqueName || id == FullName || id == TypographicFamilyName || id == WwsFamilyName)
            renamed.replace(oldFamily, newFamily);
        else if (id == PostScriptName)
            renamed.replace(QString(oldFamily).remove(' '), QString(newFamily).remove(' '));
        // Only changed names are encoded again; the others keep their original bytes, even those
        // that decoding would not carry over exactly, such as an odd last byte.
        if (renamed != text)
        {
            bytes = EncodeName(platform, renamed);
            // Only the plain family name counts. A match in the full or PostScript name alone
            // still ends in the error below.
            familyRenamed = familyRenamed || id == FamilyName;
        }
        // The offset is taken before the string is appended, so it points to the string's first
        // byte. Strings that several records shared in the source are written once for each
        // record.
        Write16(records, record + 8, bytes.size());
        Write16(records, record + 10, strings.size());
        strings += bytes;
    }
    if (!familyRenamed)
        return *error = QString("no family name holds \"%1\"").arg(oldFamily), QByteArray();
    return records + strings;
}

} // namespace

QByteArray RenameFontFamily(QByteArray const& font, QString const& oldFamily, QString const& newFamily,
                            QString* error)
{
    if (font.size() < OffsetTableSize)
        return *error = "too short for a TrueType font", QByteArray();
    int const tableCount = Read16(font, 4);
    int const directoryEnd = OffsetTableSize + tableCount * TableRecordSize;
    if (directoryEnd > font.size())
        return *error = "the table directory runs past the file's end", QByteArray();
    QList<Table> tables;
    for (int i = 0; i < tableCount; ++i)
    {
        int const record = OffsetTableSize + i * TableRecordSize;
        quint32 const offset = Read32(font, record + 8);
        quint32 const length = Read32(font, record + 12);
        // Tested without adding offset and length, whose 32-bit sum could wrap. The subtraction
        // cannot go below zero, because an offset past the end has already been refused.
        if (offset < quint32(directoryEnd) || offset > quint32(font.size()) || length > font.size() - offset)
            return *error = QString("table %1 runs past the file's end").arg(i), QByteArray();
        tables << Table{font.mid(record, 4), font.mid(offset, length), i, offset};
    }
    auto const name = std::find_if(tables.begin(), tables.end(), [](Table const& t) { return t.tag == "name"; });
    auto const head = std::find_if(tables.begin(), tables.end(), [](Table const& t) { return t.tag == "head"; });
    if (name == tables.end() || head == tables.end() || head->data.size() < HeadChecksumAdjustmentOffset + 4)
        return *error = "no name or head table", QByteArray();
    name->data = RenameInNameTable(name->data, oldFamily, newFamily, error);
    if (name->data.isEmpty())
        return QByteArray();
    // The checksum of head and that of the whole file are both defined with this field at zero, so
    // it is cleared before either is computed.
    Write32(head->data, HeadChecksumAdjustmentOffset, 0);

    // The tables keep their order in the file; each starts on four bytes.
    std::sort(tables.begin(), tables.end(),
              [](Table const& a, Table const& b) { return a.originalOffset < b.originalOffset; });
    // Keeps the header and the order of the directory records; only the checksum, offset and
    // length in each record are overwritten below.
    QByteArray result = font.left(directoryEnd);
    Pad(result);
    int headOffset = 0;
    for (Table const& table : tables)
    {
        int const record = OffsetTableSize + table.directoryIndex * TableRecordSize;
        if (table.tag == "head")
            headOffset = result.size();
        // The recorded length is the unpadded one, while the next table starts after the padding:
        // a table of 50 bytes at offset 44 ends at 94, and the next begins at 96.
        Write32(result, record + 4, Checksum(table.data));
        Write32(result, record + 8, result.size());
        Write32(result, record + 12, table.data.size());
        result += table.data;
        Pad(result);
    }
    // Must be the last write. As the field still holds zero, adding the difference brings the sum
    // of the whole file to the magic number, modulo 2^32.
    Write32(result, headOffset + HeadChecksumAdjustmentOffset, FileChecksumMagic - Checksum(result));
    return result;
}

} // namespace Tools
} // namespace Zorv
