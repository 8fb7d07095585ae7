// The view the frame is drawn from, read and written directly by the scene
// file, the camera nodes and the frame tick: the eye (xc, yc, zc), the heading
// alpha in the horizontal plane and the elevation betta, both in degrees. The
// target is the eye plus (cos alpha cos betta, sin betta, sin alpha cos betta)
// and the up vector is (0, 1, 0).
#pragma once

namespace ViewCamera {

extern float xc;
extern float yc;
extern float zc;
extern float alpha;
extern float betta;

}  // namespace ViewCamera
