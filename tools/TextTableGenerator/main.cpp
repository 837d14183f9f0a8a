// Checks the tables of the agent's texts and writes the member lists of the
// text managers from them; checks that the skin's code names no key the
// tables lack. Any fault fails the build with "file:line: reason" and writes
// nothing.
#include "Basis/System/HelpRequest.h"
#include "MemberListWriter.h"
#include "SourceKeyCheck.h"

#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace {

// Plural forms of a text with "%n": one|other, and one|few|many.
int const EnglishPluralForms = 2;
int const RussianPluralForms = 3;

char const Usage[] =
    "Usage: TextTableGenerator [--family NAME] ENGLISH_TABLE RUSSIAN_TABLE GENERIC_MEMBERS RUSSIAN_MEMBERS\n"
    "       TextTableGenerator [--family NAME] --operator GENERIC_ENGLISH_TABLE ENGLISH_TABLE RUSSIAN_TABLE\n"
    "                          OPERATOR_MEMBERS RUSSIAN_MEMBERS\n"
    "       TextTableGenerator --check-sources FOLDER TABLE...\n"
    "The first form checks the generic text tables and writes the member lists of the generic\n"
    "text manager (GENERIC_MEMBERS) and of the Russian one (RUSSIAN_MEMBERS).\n"
    "The second checks the operator's tables against the generic English one and writes the\n"
    "member lists of the operator text manager and of its Russian subclass: a row of a\n"
    "generic key gives it a new text, any other English row defines an operator key.\n"
    "A row is a key, a blank and its text in double quotes (\\n is a line feed); a Russian\n"
    "row may say \"(keeps English)\" instead. Lines that begin with # are comments.\n"
    "Refused: duplicate keys, keys that are not identifiers, keys in one table only,\n"
    "text that is not UTF-8, placeholders (%1, %2, ..., %n) that differ between the languages,\n"
    "words that mix Latin and Cyrillic letters, and a text with the number %n that does not\n"
    "give its plural forms split by | (English: one|other; Russian: one|few|many), each\n"
    "with its %n.\n"
    "--family NAME names the managers of a plug-in's texts: NAME goes before\n"
    "LocalizationManager in the four class names (Messages: MessagesLocalizationManager,\n"
    "RussianMessagesLocalizationManager, VltMessagesLocalizationManager and\n"
    "VltRussianMessagesLocalizationManager); without it they are the agent's.\n"
    "The third fails on a string literal in the .cpp and .h files under FOLDER that looks\n"
    "like a text key (Screen_Name...) but is no key of the tables, and on a key of the tables\n"
    "written as a literal in a LookupValue call.\n";

bool Write(QString const& path, QString const& content)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) >= 0 && file.commit())
        return true;
    std::fprintf(stderr, "%s: cannot be written: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

QString Argument(char const* argument)
{
    return QString::fromLocal8Bit(argument);
}

bool Report(QStringList const& faults)
{
    for (QString const& fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    return faults.isEmpty();
}

int GenerateGeneric(char** paths, ManagerNames const& names)
{
    QStringList faults;
    TextTable english;
    TextTable russian;
    bool const read = english.Read(Argument(paths[0]), false, faults);
    if (russian.Read(Argument(paths[1]), true, faults) && read)
    {
        TextTable::CheckTranslation(english, russian, faults);
        english.CheckPluralForms(EnglishPluralForms, faults);
        russian.CheckPluralForms(RussianPluralForms, faults);
    }
    if (!Report(faults))
        return 1;
    bool const written = Write(Argument(paths[2]), MemberListWriter::WriteGenericMembers(english, names));
    return written && Write(Argument(paths[3]), MemberListWriter::WriteRussianMembers(russian, names)) ? 0 : 1;
}

int GenerateOperator(char** paths, ManagerNames const& names)
{
    QStringList faults;
    TextTable generic;
    TextTable english;
    TextTable russian;
    bool read = generic.Read(Argument(paths[0]), false, faults);
    read = english.Read(Argument(paths[1]), false, faults) && read;
    if (russian.Read(Argument(paths[2]), true, faults) && read)
    {
        TextTable::CheckRedefinitions(generic, english, faults);
        TextTable::CheckTranslation(english, {&generic}, russian, faults);
        english.CheckPluralForms(EnglishPluralForms, faults);
        russian.CheckPluralForms(RussianPluralForms, faults);
    }
    if (!Report(faults))
        return 1;
    bool const written = Write(Argument(paths[3]), MemberListWriter::WriteOperatorMembers(generic, english, names));
    return written &&
                   Write(Argument(paths[4]), MemberListWriter::WriteOperatorRussianMembers(generic, russian, names))
               ? 0
               : 1;
}

int CheckSources(int count, char** arguments)
{
    QStringList faults;
    QList<TextTable> tables;
    for (int i = 1; i < count; ++i)
    {
        tables << TextTable();
        tables.last().Read(Argument(arguments[i]), true, faults);
    }
    if (faults.isEmpty())
        SourceKeyCheck::Check(Argument(arguments[0]), tables, faults);
    return Report(faults) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--check-sources"}, {"--family", true}, {"--operator"}}))
        return 2;
    if (argc >= 4 && std::strcmp(argv[1], "--check-sources") == 0)
        return CheckSources(argc - 2, argv + 2);
    QString family;
    if (argc >= 3 && std::strcmp(argv[1], "--family") == 0)
    {
        family = Argument(argv[2]);
        argc -= 2;
        argv += 2;
    }
    ManagerNames const names = ManagerNames::OfFamily(family);
    if (argc == 7 && std::strcmp(argv[1], "--operator") == 0)
        return GenerateOperator(argv + 2, names);
    if (argc == 5 && std::strncmp(argv[1], "--", 2) != 0)
        return GenerateGeneric(argv + 1, names);
    std::fputs(Usage, stderr);
    return 2;
}
