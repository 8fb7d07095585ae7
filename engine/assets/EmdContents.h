// What an EMD mesh file holds once read: materials, bones, locators and
// parts with their points and triangle groups, plus the corner lists built
// from them (the unique normal and UV combinations of each point).
#pragma once

#include <string>
#include <vector>

#include "engine/render/TextureHandle.h"
#include "platform/d3dx9/D3DX9Math.h"

struct EmdMaterial {
  static const int kMaxTextures = 8;
  int textureCount = 0;
  std::string textureNames[kMaxTextures];
  // Named as the file names them, in the mesh's folder; index -1 until loaded.
  TextureHandle textures[kMaxTextures];
  // 0 = mirror addressing, anything else wraps.
  unsigned int wrapU = 1;
  unsigned int wrapV = 1;
};

// Bones and locators alike; a locator's bind matrix is its local matrix.
struct EmdBone {
  char name[128] = "";
  int parent = -1;
  D3DXMATRIX bind;
  D3DXMATRIX inverseBind;
};

struct EmdInfluence {
  int bone;
  float weight;
};

// One vertex of a point: its normal and UV indices (-1 for a missing UV).
struct EmdCorner {
  int normal;
  int uv0;
  int uv1;
  bool operator==(const EmdCorner& o) const { return normal == o.normal && uv0 == o.uv0 && uv1 == o.uv1; }
};

struct EmdPoint {
  D3DXVECTOR3 position;
  std::vector<EmdInfluence> influences;
  std::vector<D3DXVECTOR3> normals;
  std::vector<std::vector<D3DXVECTOR2>> uvChannels;  // as read: the first two at most
  std::vector<EmdCorner> corners;
};

struct EmdFaceGroup {
  int faceCount = 0;
  std::vector<int> pointIndices;            // 3 per face
  std::vector<int> normalIndices;           // 3 per face
  std::vector<std::vector<int>> uvIndices;  // per channel (two at most as read), 3 per face
  std::vector<int> cornerIndices;           // 3 per face, into each corner point's corner list
  int indexBuffer = -1;
  bool blended = true;
  int material = -1;
};

struct EmdPart {
  char name[64] = "";
  std::vector<EmdPoint> points;
  std::vector<EmdFaceGroup> groups;
  int vertexCount = 0;
  std::vector<int> firstVertex;
  int vertexBuffer = -1;
  D3DXVECTOR3 boxMax = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 boxMin = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 centre = D3DXVECTOR3(0, 0, 0);
  float radius = 0.0f;
};

struct EmdContents {
  unsigned short version = 0;
  std::vector<EmdMaterial> materials;
  std::vector<EmdBone> bones;
  std::vector<EmdBone> locators;
  std::vector<EmdPart> parts;
};
