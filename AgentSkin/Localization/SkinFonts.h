#pragma once

namespace Zorv {
namespace Localization {
namespace SkinFonts {

// The families the skins' style sheets name. The normal and medium font files
// are DejaVu copies, which register as "DejaVu Sans" and are reached through
// Qt's font substitution; the bold file is built under the bold family's own
// name, since a substitution maps names, not weights. Adding the substitutions
// again changes nothing.
char const* const NormalFamily = "MetaNormalLFC";
char const* const MediumFamily = "MetaMediumLFC";
char const* const BoldFamily = "MetaBoldLFC";
char const* const RegisteredFamily = "DejaVu Sans";

void SubstituteFamilies();

} // namespace SkinFonts
} // namespace Localization
} // namespace Zorv
