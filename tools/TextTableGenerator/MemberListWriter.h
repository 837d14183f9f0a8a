#pragma once

#include "TextTable.h"

// The class names of one family of text managers: the agent's family has no
// name (LocalizationManager, RussianLocalizationManager, VltLocalizationManager,
// VltRussianLocalizationManager); a plug-in's puts its name before
// "LocalizationManager" (MessagesLocalizationManager, ...).
struct ManagerNames
{
    QString generic;
    QString russian;
    QString operatorEnglish;
    QString operatorRussian;

    static ManagerNames OfFamily(QString const& family);
};

// The C++ member lists that the text managers' class bodies include.
class MemberListWriter
{
public:
    // For each key of the English table, in its order: the static key and text
    // functions, the property named after the key and its definer.
    static QString WriteGenericMembers(TextTable const& english, ManagerNames const& names);
    // For each translated key, in the table's order: the static text function
    // and a redefiner of the key; rows that keep the English text give nothing.
    static QString WriteRussianMembers(TextTable const& russian, ManagerNames const& names);
    // For the operator's English table: a redefiner for each key of the
    // generic table, the definition of an operator key for every other row.
    static QString WriteOperatorMembers(TextTable const& generic, TextTable const& english,
                                        ManagerNames const& names);
    // For the operator's Russian table: a redefiner for each translated key,
    // of a generic or an operator key.
    static QString WriteOperatorRussianMembers(TextTable const& generic, TextTable const& russian,
                                               ManagerNames const& names);

    // A C++ string literal whose bytes are exactly the text's UTF-8 bytes.
    static QString Literal(QByteArray const& bytes);
};
