/*
 * Defines the one shared view, with every value starting at zero.
 */
#include "scene/ViewCamera.h"

namespace ViewCamera {

float xc = 0;
float yc = 0;
float zc = 0;
float alpha = 0;
float betta = 0;

}  // namespace ViewCamera
