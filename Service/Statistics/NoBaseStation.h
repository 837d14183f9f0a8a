#pragma once

namespace Zorv {
namespace Statistics {

// The id some modems report before they know the base station.
constexpr char NoBaseStation[] = "00:00:00:00:00:00";

} // namespace Statistics
} // namespace Zorv
