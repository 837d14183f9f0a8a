#pragma once

namespace Zorv {
namespace Localization {
namespace SkinFonts {

// The families the skins' style sheets name. The skin's three font files are
// DejaVu copies, which register as "DejaVu Sans"; these families reach them
// through Qt's font substitution. Adding them again changes nothing.
char const* const NormalFamily = "MetaNormalLFC";
char const* const MediumFamily = "MetaMediumLFC";
char const* const BoldFamily = "MetaBoldLFC";
char const* const RegisteredFamily = "DejaVu Sans";

void SubstituteFamilies();

} // namespace SkinFonts
} // namespace Localization
} // namespace Zorv
