// One particle of a mesh particle emitter: its place, its straight flight
// bent by gravity, and its age and life.
#pragma once

struct ModelParticle {
  float x = 0, y = 0, z = 0;
  // Units per second along the direction.
  float speed = 0;
  // Of unit length at spawn; gravity bends its y.
  float dx = 0, dy = 0, dz = 0;
  bool alive = false;
  // Seconds.
  float age = 0, life = 0;
  float startAlpha = 255.0f;
  float fadeStart = -1.0f;
  float size = 0;
  float initialSize = 0, finalSize = 0;
};
