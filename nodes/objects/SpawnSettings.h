// The spawn and motion values that the sprite and the mesh particle emitters
// share: timed bursts, the cone of directions about the node's +Y axis, the
// speed, life and size ranges and gravity.
#pragma once

struct SpawnSettings {
  // Seconds between bursts, and particles per burst.
  float TimeToSpawn = 0.75f;
  int NumPerSpawn = 5;
  // The cone's angle range from +Y, degrees.
  float SpawnMinConus = 0.0f;
  float SpawnMaxConus = 180.0f;
  float InitSize = 0.55f;
  float FinalSize = 0.75f;
  float MinSpeed = 2.0f;
  float MaxSpeed = 3.0f;
  float MinTimeLife = 0.75f;
  float MaxTimeLife = 1.25f;
  float Gravity = 0.0f;
};
