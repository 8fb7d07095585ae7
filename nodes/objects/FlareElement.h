// One element of a lens flare's chain through the screen centre.
#pragma once

struct FlareElement {
  // Where the element sits along the line from the screen centre to the
  // source, in multiples of that line; negative runs away from the source.
  float offset;
  // The node's texture slot it is drawn with.
  int texture;
  // Height in viewport heights; the width is 0.75 of it.
  float size;
  int red, green, blue;
};
