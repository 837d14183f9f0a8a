/*
 * Offers the SIM code rules both as validators for input fields and as checks of a finished text,
 * taking patterns and checks alike from Network::SimCodeForms.
 */
#include "AgentSkin/GUI/SimCodeRules.h"

#include "Basis/Network/SimCodeForms.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace Zorv { namespace GUI {

namespace {

using namespace Network::SimCodeForms;

QValidator* createValidator(QString const& pattern, QObject* parent)
{
    // The validator matches the whole text and lets a possible beginning stand as intermediate.
    // The parent deletes it; with a null parent that falls to the caller.
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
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
    return IsPin(text);
}

bool SimCodeRules::isCompletePuk(QString const& text)
{
    return IsPuk(text);
}

bool SimCodeRules::isCompleteUnlockCode(QString const& text)
{
    return IsUnlockCode(text);
}

}}
