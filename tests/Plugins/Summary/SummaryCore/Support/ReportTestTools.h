#pragma once

#include "Basis/System/HttpUtils.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPki.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace Zorv {
namespace Testing {

// A subscriber identity that must reach the server and never the log.
QString const ReportTestImsi = "250991234567890";

// An executable stand-in for bash: a shell script with the body.
inline QString WriteInterpreter(QString const& folder, QString const& name, QByteArray const& body)
{
    QString const path = folder + "/" + name;
    EXPECT_TRUE(WriteTestFile(path, "#!/bin/sh\n" + body));
    EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return path;
}

// A local HTTPS server with the certificate `name` of the test's PKI.
inline std::unique_ptr<LocalHttpsServer> ServeAs(TestPki const& pki, QString const& name, HttpScript const& script)
{
    QFile key(pki.KeyPath(name));
    EXPECT_TRUE(key.open(QIODevice::ReadOnly));
    return std::make_unique<LocalHttpsServer>(pki.Certificate(name), QSslKey(key.readAll(), QSsl::Rsa), script);
}

} // namespace Testing
} // namespace Zorv
