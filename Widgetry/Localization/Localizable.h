#pragma once

namespace Zorv {
namespace Localization {

// Something that shows texts of the current language and refreshes them on a switch.
class Localizable
{
public:
    virtual ~Localizable() = default;
    virtual void updateLocalization() = 0;
};

} // namespace Localization
} // namespace Zorv
