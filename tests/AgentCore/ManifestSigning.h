#pragma once

#include "tests/support/TestRoot.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// Signs a folder with the build's signer, as the build signs content.
inline void SignFolder(QString const& folder)
{
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, folder});
    ASSERT_TRUE(signer.waitForFinished(30000));
    ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();
}

} // namespace Testing
} // namespace Zorv
