#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One table file of texts: a row per key, "Key "text"" or, where the table
// allows it, "Key (keeps English)". Faults are collected as "file:line: reason".
struct TextRow
{
    QString key;
    QString text; // the line feed escape decoded
    bool keepsEnglish = false;
    int line = 0;
};

class TextTable
{
public:
    // Reads and checks every row on its own; false when any row is faulty.
    bool Read(QString const& path, bool allowKeepMark, QStringList& faults);

    QString const& GetPath() const { return path_; }
    QList<TextRow> const& GetRows() const { return rows_; }
    TextRow const* Find(QString const& key) const;

    // The faults between the English table and a translation of it: keys
    // missing on either side, placeholders that differ.
    static void CheckTranslation(TextTable const& english, TextTable const& translation, QStringList& faults);
    // The same for a translation that may also translate keys of the
    // further tables; the first table holding a key gives its placeholders.
    static void CheckTranslation(TextTable const& english, QList<TextTable const*> const& further,
                                 TextTable const& translation, QStringList& faults);
    // The faults of a table whose rows give keys of the base table new
    // texts: placeholders that differ from the base text.
    static void CheckRedefinitions(TextTable const& base, TextTable const& table, QStringList& faults);

    // The faults of the table's plural texts (those with "%n"): each must
    // hold formCount forms split by "|" (English two, Russian three), each
    // with its "%n".
    void CheckPluralForms(int formCount, QStringList& faults) const;

private:
    bool ReadRow(QByteArray const& bytes, int line, bool allowKeepMark, QStringList& faults);
    QString Fault(int line, QString const& reason) const;
    // A fault of row when its placeholders differ from those of original in table.
    void CheckPlaceholders(TextRow const& row, TextTable const& table, TextRow const& original,
                           QStringList& faults) const;

    QString path_;
    QList<TextRow> rows_;
};
