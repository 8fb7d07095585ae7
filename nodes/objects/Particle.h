// One sprite particle: a mesh particle's flight, age and sizes (its size
// growing from the initial to the final one over its life), and a spin the
// effect turns it by.
#pragma once

#include "nodes/objects/ModelParticle.h"

struct Particle : ModelParticle {
  float rotationSpeed = 0;
};
