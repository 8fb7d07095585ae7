// A bone of an animated model and a handler of animation events.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"

struct AnimBone {
  char name[128] = "";
  int parent = -1;
  D3DXMATRIX bind;
  D3DXMATRIX inverseBind;
  // The track's raw matrix at the current time.
  D3DXMATRIX sampled;
  // The palette entry: inverse bind x sampled, blended.
  D3DXMATRIX current;
  // The current matrix as it was at the last transition.
  D3DXMATRIX blendStart;

  AnimBone() {
    D3DXMatrixIdentity(&bind);
    inverseBind = sampled = current = blendStart = bind;
  }
};

// Called with the event's seven parameter strings and their count (7).
typedef void (*AnimHandlerCallback)(void* context, const char* const* params, int count);

struct AnimHandler {
  void* context = nullptr;
  char command[32] = "";
  AnimHandlerCallback callback = nullptr;
};
