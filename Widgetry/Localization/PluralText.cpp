#include "Widgetry/Localization/PluralText.h"

#include <QStringList>

namespace Zorv {
namespace Localization {

namespace {

// One, few, many: 1, 21, 101 take the first; 2-4, 22-24 the second; the rest,
// 11-14 among them, the third.
int SlavicForm(int number)
{
    int const ones = number % 10;
    int const tens = number % 100;
    if (ones == 1 && tens != 11)
        return 0;
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return 1;
    return 2;
}

} // namespace

QString PluralText(QString const& forms, int number)
{
    QStringList const split = forms.split('|');
    int const magnitude = number < 0 ? -number : number;
    int form = 0;
    if (split.size() == 2)
        form = magnitude == 1 ? 0 : 1;
    else if (split.size() >= 3)
        form = SlavicForm(magnitude);
    QString text = split.at(form);
    return text.replace(QLatin1String("%n"), QString::number(number));
}

} // namespace Localization
} // namespace Zorv
