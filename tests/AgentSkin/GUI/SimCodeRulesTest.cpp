// The SIM code rule: what a field takes while typing and what may be sent.
#include "AgentSkin/GUI/SimCodeRules.h"

#include <QScopedPointer>
#include <QValidator>
#include <gtest/gtest.h>

using Zorv::GUI::SimCodeRules;

namespace {

// Runs one table of codes through both halves of the SIM code rule: the validator that judges a
// field while it is being typed in, and the check for a code that may be sent. The enum selects
// the kind of code, and two helpers map it to the matching SimCodeRules functions, so a new kind
// needs a case in both.
enum class Code { Pin, Puk, UnlockCode };

struct SimCodeCase
{
    Code code;
    char const* text;
    // Intermediate means that more typing can still complete the text, Invalid that the field
    // refuses it.
    QValidator::State whileTyping;
    bool complete;
};

// Rows sit on both sides of each length limit: a PIN is complete at 4 and at 8 digits but not at 3
// or 9, a PUK at 8 but not at 4 or 9. An unlock code takes hex digits in either case, and passes
// at 32 but not at 33.
SimCodeCase const SimCodeCases[] = {
    {Code::Pin, "", QValidator::Intermediate, false},
    {Code::Pin, "123", QValidator::Intermediate, false},
    {Code::Pin, "1234", QValidator::Acceptable, true},
    {Code::Pin, "12345678", QValidator::Acceptable, true},
    {Code::Pin, "123456789", QValidator::Invalid, false},
    {Code::Pin, "12a4", QValidator::Invalid, false},
    {Code::Pin, "+123", QValidator::Invalid, false},
    {Code::Puk, "1234", QValidator::Intermediate, false},
    {Code::Puk, "12345678", QValidator::Acceptable, true},
    {Code::Puk, "123456789", QValidator::Invalid, false},
    {Code::Puk, "1234567a", QValidator::Invalid, false},
    {Code::UnlockCode, "12", QValidator::Intermediate, false},
    {Code::UnlockCode, "aF09", QValidator::Acceptable, true},
    {Code::UnlockCode, "0123456789abcdef0123456789ABCDEF", QValidator::Acceptable, true},
    {Code::UnlockCode, "0123456789abcdef0123456789ABCDEF0", QValidator::Invalid, false},
    {Code::UnlockCode, "12g4", QValidator::Invalid, false},
};

QValidator* createValidator(Code code)
{
    switch (code) {
    case Code::Pin: return SimCodeRules::createPinValidator(nullptr);
    case Code::Puk: return SimCodeRules::createPukValidator(nullptr);
    case Code::UnlockCode: return SimCodeRules::createUnlockCodeValidator(nullptr);
    }
    // Reached only with a value outside the enum, since each enumerator returns above.
    return nullptr;
}

bool isComplete(Code code, QString const& text)
{
    switch (code) {
    case Code::Pin: return SimCodeRules::isCompletePin(text);
    case Code::Puk: return SimCodeRules::isCompletePuk(text);
    case Code::UnlockCode: return SimCodeRules::isCompleteUnlockCode(text);
    }
    return false;
}

}

TEST(SimCodeRulesTest, FieldsTakeShortCodesWhileTypingAndSendOnlyWholeOnes)
{
    for (SimCodeCase const& row : SimCodeCases) {
        SCOPED_TRACE(row.text);
        // Each row gets a validator of its own, deleted at the end of the turn.
        QScopedPointer<QValidator> validator(createValidator(row.code));
        // validate() takes the text and the position by non-const reference and may change them,
        // so it works on local variables, and the completeness check below starts from a fresh
        // string.
        QString text = QString::fromLatin1(row.text);
        int position = text.size();
        EXPECT_EQ(row.whileTyping, validator->validate(text, position));
        EXPECT_EQ(row.complete, isComplete(row.code, QString::fromLatin1(row.text)));
    }
}
