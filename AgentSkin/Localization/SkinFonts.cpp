#include "AgentSkin/Localization/SkinFonts.h"

#include <QFont>

namespace Zorv {
namespace Localization {

void SkinFonts::SubstituteFamilies()
{
    for (char const* family : {NormalFamily, MediumFamily})
        QFont::insertSubstitution(family, RegisteredFamily);
}

} // namespace Localization
} // namespace Zorv
