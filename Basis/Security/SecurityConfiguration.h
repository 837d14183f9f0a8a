/*
 * Gathers the file system, update and HTTPS settings and one on/off flag in a single object that
 * can be locked as a whole. The getters return references into the object and take no lock
 * themselves, so a caller must hold the lock for as long as it uses such a reference, not just
 * during the call.
 */
#pragma once

#include "Basis/Security/HttpsConfiguration.h"
#include "Basis/Security/SecureFileSystemConfiguration.h"
#include "Basis/Security/SecureUpdateConfiguration.h"
#include "Basis/System/EventHandle.h"

namespace Zorv {
namespace Security {

// A program's trust settings; itself the recursive lock that every reader and
// writer of any part holds.
class SecurityConfiguration : public System::CriticalSection
{
public:
    // The flag starts false, and no getter here consults it before handing out a part.
    SecurityConfiguration() : securityEnabled_(false) {}

    bool IsSecurityEnabled() const { return securityEnabled_; }
    void SetSecurityEnabled(bool enabled) { securityEnabled_ = enabled; }

    SecureFileSystemConfiguration& GetFileSystemConfiguration() { return fileSystem_; }
    SecureFileSystemConfiguration const& GetFileSystemConfiguration() const { return fileSystem_; }
    SecureUpdateConfiguration& GetUpdateConfiguration() { return update_; }
    SecureUpdateConfiguration const& GetUpdateConfiguration() const { return update_; }
    HttpsConfiguration& GetHttpsConfiguration() { return https_; }
    HttpsConfiguration const& GetHttpsConfiguration() const { return https_; }

private:
    bool securityEnabled_;
    SecureFileSystemConfiguration fileSystem_;
    SecureUpdateConfiguration update_;
    HttpsConfiguration https_;
};

} // namespace Security
} // namespace Zorv
