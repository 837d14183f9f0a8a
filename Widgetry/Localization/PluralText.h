#pragma once

#include <QString>

namespace Zorv {
namespace Localization {

// A text with a number in it, written as its plural forms split by "|", each
// with "%n" where the number stands: "%n attempt left|%n attempts left" in
// English, "осталась %n попытка|осталось %n попытки|осталось %n попыток" in
// Russian. The count of forms names the language's rule: two forms are one
// and other, three are one, few and many. Returns the form for number with
// the number in it; a text of one form is that form.
QString PluralText(QString const& forms, int number);

} // namespace Localization
} // namespace Zorv
