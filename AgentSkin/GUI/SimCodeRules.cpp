#include "AgentSkin/GUI/SimCodeRules.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace Zorv { namespace GUI {

namespace {

QString const PinPattern = QStringLiteral("\\d{4,8}");
QString const PukPattern = QStringLiteral("\\d{8}");
QString const UnlockCodePattern = QStringLiteral("[0-9a-fA-F]{4,32}");

QValidator* createValidator(QString const& pattern, QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

bool matchesWhole(QString const& pattern, QString const& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}

QValidator* SimCodeRules::createPinValidator(QObject* parent)
{
    return createValidator(PinPattern, parent);
}

QValidator* SimCodeRules::createPukValidator(QObject* parent)
{
    return createValidator(PukPattern, parent);
}

QValidator* SimCodeRules::createUnlockCodeValidator(QObject* parent)
{
    return createValidator(UnlockCodePattern, parent);
}

bool SimCodeRules::isCompletePin(QString const& text)
{
    return matchesWhole(PinPattern, text);
}

bool SimCodeRules::isCompletePuk(QString const& text)
{
    return matchesWhole(PukPattern, text);
}

bool SimCodeRules::isCompleteUnlockCode(QString const& text)
{
    return matchesWhole(UnlockCodePattern, text);
}

}}
