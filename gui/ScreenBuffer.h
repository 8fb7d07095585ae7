// The screen-vertex buffers of the skin and the font: made through the
// buffer manager and filled whole once (position 0, z 0.99, rhw 0.5, white,
// texture corners of a strip), since the quad writers keep each vertex's rhw.
#pragma once

void CreateScreenBuffer(int& handle, int vertexCount);
