#pragma once

#include "Basis/System/Assert.h"

#include <QStringList>

namespace Zorv {
namespace Testing {

// Enables assertions for a scope and keeps the text of every report.
class AssertRecorder : public System::AssertNotifier
{
public:
    AssertRecorder() : wasEnabled_(System::Assert::isEnabled_)
    {
        System::Assert::isEnabled_ = true;
        System::Assert::SetNotifier(this);
    }

    ~AssertRecorder() override
    {
        System::Assert::SetNotifier(nullptr);
        System::Assert::isEnabled_ = wasEnabled_;
    }

    void ShowNotice(QString const&, QString const& text, bool isAlert) override
    {
        if (isAlert)
            reports_ << text;
    }

    QStringList const& GetReports() const { return reports_; }

private:
    bool wasEnabled_;
    QStringList reports_;
};

} // namespace Testing
} // namespace Zorv
