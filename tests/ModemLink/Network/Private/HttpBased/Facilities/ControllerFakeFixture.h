#pragma once

#include "Basis/System/HttpException.h"
#include "Basis/System/HttpTimeouts.h"
#include "Basis/System/HttpUtils.h"
#include "tests/support/FakeModemWebProcess.h"

#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// A command controller aimed at the real fake modem web server; the
// controller's polling log is kept as "title|content" entries.
template <class Controller>
class ControllerFakeFixture : public testing::Test
{
protected:
    // Generous: a loaded machine must not make an exchange time out.
    System::HttpTimeouts const timeouts_{10000, 10000, 10000, 10000};

    // The fake with the steps, and the controller pointed at it.
    void StartFake(QStringList const& steps)
    {
        fake_.reset(new FakeModemWebProcess(steps));
        ASSERT_TRUE(fake_->IsListening());
        controller_.SetHostAddress(QUrl(fake_->Url()).authority());
        answered_ = 0;
    }

    // The requests the fake has seen, up to a marker request of the test's own.
    QStringList Requests()
    {
        try
        {
            System::HttpUtils::DownloadToString(fake_->Url("/end"), timeouts_);
        }
        catch (System::HttpException const&)
        {
        }
        fake_->WaitForLine("request GET /end ");
        QStringList lines = fake_->GetLines("request ");
        lines.removeAll("request GET /end ");
        for (int i = 0; i < answered_; ++i)
            lines.removeFirst();
        answered_ += lines.size();
        return lines;
    }

    QStringList polling_;
    Controller controller_{[this](QString title, QString content) { polling_ << title + "|" + content; }};
    std::unique_ptr<FakeModemWebProcess> fake_;
    // Journal lines of requests already returned by Requests().
    int answered_ = 0;
};

} // namespace Testing
} // namespace Zorv
