// Checks the tables of the agent's generic texts and writes the member lists
// of the generic and the Russian text managers from them. Any fault fails the
// build with "file:line: reason" and writes nothing.
#include "MemberListWriter.h"

#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace {

char const Usage[] =
    "Usage: TextTableGenerator ENGLISH_TABLE RUSSIAN_TABLE GENERIC_MEMBERS RUSSIAN_MEMBERS\n"
    "Checks the two text tables and writes the member lists of the generic text manager\n"
    "(GENERIC_MEMBERS) and of the Russian one (RUSSIAN_MEMBERS).\n"
    "A row is a key, a blank and its text in double quotes (\\n is a line feed); a Russian\n"
    "row may say \"(keeps English)\" instead. Lines that begin with # are comments.\n"
    "Refused: duplicate keys, keys that are not identifiers, keys in one table only,\n"
    "text that is not UTF-8, placeholders (%1, %2, ...) that differ between the languages\n"
    "and words that mix Latin and Cyrillic letters.\n";

bool Write(QString const& path, QString const& content)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) >= 0 && file.commit())
        return true;
    std::fprintf(stderr, "%s: cannot be written: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc != 5)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    QStringList faults;
    TextTable english;
    TextTable russian;
    bool const read = english.Read(QString::fromLocal8Bit(argv[1]), false, faults);
    if (russian.Read(QString::fromLocal8Bit(argv[2]), true, faults) && read)
        TextTable::CheckTranslation(english, russian, faults);
    for (QString const& fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    if (!faults.isEmpty())
        return 1;
    bool const written = Write(QString::fromLocal8Bit(argv[3]), MemberListWriter::WriteGenericMembers(english));
    return written && Write(QString::fromLocal8Bit(argv[4]), MemberListWriter::WriteRussianMembers(russian)) ? 0 : 1;
}
