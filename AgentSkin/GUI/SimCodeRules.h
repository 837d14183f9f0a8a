#pragma once

#include <QString>

class QObject;
class QValidator;

namespace Zorv { namespace GUI {

// The one rule for the SIM codes the user types: the PIN forms and the SIM
// code views share it so that a PIN one accepts the other accepts too.
// Validators let a short code through while it is typed; the completeness
// tests say when it may be sent.
class SimCodeRules
{
public:
    static int const PinMinimumLength = 4;
    static int const PinMaximumLength = 8;
    static int const PukLength = 8;
    static int const UnlockCodeMinimumLength = 4;
    static int const UnlockCodeMaximumLength = 32;

    static QValidator* createPinValidator(QObject* parent);
    static QValidator* createPukValidator(QObject* parent);
    static QValidator* createUnlockCodeValidator(QObject* parent);

    static bool isCompletePin(QString const& text);
    static bool isCompletePuk(QString const& text);
    static bool isCompleteUnlockCode(QString const& text);
};

}}
