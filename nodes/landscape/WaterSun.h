// The directions toward the sun that the water effects light their glints
// from: 5 degrees above the horizon, turned from +z toward +x by 20 degrees
// for the flat sea and 70 for the ocean. The content tool paints the sky's
// sun glow toward the flat sea's.
#pragma once

#include <cmath>

struct WaterSun {
  static constexpr float ElevationDegrees = 5.0f;
  static constexpr float FlatOceanHeading = 20.0f;
  static constexpr float OceanHeading = 70.0f;

  // (cos 5 deg sin heading, sin 5 deg, cos 5 deg cos heading)
  static void Direction(float headingDegrees, float out[3]) {
    const float toRadians = 3.14159265f / 180.0f;
    const float elevation = ElevationDegrees * toRadians, heading = headingDegrees * toRadians;
    out[0] = std::cos(elevation) * std::sin(heading);
    out[1] = std::sin(elevation);
    out[2] = std::cos(elevation) * std::cos(heading);
  }
};
