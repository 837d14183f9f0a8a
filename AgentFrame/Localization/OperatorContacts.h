#pragma once

// The contact values the resource getters give, in one place: placeholders under the
// operator's reserved domain until the operator gives its own.
namespace Zorv {
namespace Localization {
namespace OperatorContacts {

char const* const CallCenterNational = "8 800 000-00-00";
char const* const CallCenterInternational = "+7 800 000-00-00";
char const* const SelfCareUrlEnglish = "https://my.velanta.invalid/";
// Empty: Russian falls back to the English address.
char const* const SelfCareUrlRussian = "";
char const* const ContactHandle = "velanta.support";
// The operator's web site, opened from the main windows.
char const* const OperatorSiteUrl = "https://www.velanta.invalid/";

} // namespace OperatorContacts
} // namespace Localization
} // namespace Zorv
