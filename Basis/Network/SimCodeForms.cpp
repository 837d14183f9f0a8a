#include "Basis/Network/SimCodeForms.h"

#include <QRegularExpression>

namespace Zorv {
namespace Network {
namespace SimCodeForms {

QString const PinPattern = QStringLiteral("\\d{4,8}");
QString const PukPattern = QStringLiteral("\\d{8}");
QString const UnlockCodePattern = QStringLiteral("[0-9a-fA-F]{4,32}");

namespace {

bool MatchesWhole(QString const& pattern, QString const& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

} // namespace

bool IsPin(QString const& text)
{
    return MatchesWhole(PinPattern, text);
}

bool IsPuk(QString const& text)
{
    return MatchesWhole(PukPattern, text);
}

bool IsUnlockCode(QString const& text)
{
    return MatchesWhole(UnlockCodePattern, text);
}

} // namespace SimCodeForms
} // namespace Network
} // namespace Zorv
