/*
 * Turns an EMD file or memory image into drawable parts and keeps them posed. Load empties the
 * mesh, has EmdFileReader parse the image, then builds vertex and index buffers, loads textures
 * and computes bounds. With a controller attached, UpdateSkin fills the bone palette, hands it to
 * the effect and rewrites the vertices of animated parts. Locator queries refill the same palette
 * before they place a locator in the world. The order of points and their corner lists fixes the
 * vertex order, and the buffers rely on it throughout.
 */
#include "engine/assets/EmdMesh.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdFileReader.h"
#include "engine/files/LogFile.h"
#include "engine/files/PathHelpers.h"
#include "engine/render/BufferManager.h"
#include "engine/render/SkinnedVertex.h"
#include "engine/render/TextureManager.h"
#include "platform/system/System.h"

namespace {

const D3DCOLOR kVertexColour = 0xFFFFFFFF;
const char* const kSharedTextureFolder = "Data\\Textures\\";

VertexFormat SkinnedFormat() {
  return {SkinnedVertex::Fvf, SkinnedVertex::ElementCount, SkinnedVertex::Elements, nullptr,
          sizeof(SkinnedVertex)};
}

// BuildCorners leaves -1 where a point or group lacks the channel. Such a vertex gets (0, 0), and
// the return also avoids indexing a channel that doesn't exist.
D3DXVECTOR2 ChannelCoordinate(const EmdPoint& point, size_t channel, int index) {
  if (index < 0) return D3DXVECTOR2(0, 0);
  return point.uvChannels[channel][index];
}

// Weights of the first four influences as stored; a point without any
// follows its first bone fully. A bone outside the list becomes bone 0.
void WriteSkin(SkinnedVertex* vertex, const EmdPoint& point, int boneCount) {
  vertex->boneIndices = 0;
  for (int i = 0; i < 4; ++i) vertex->weights[i] = 0.0f;
  // With boneIndices at 0, the full weight in the first slot ties the vertex to bone 0.
  if (point.influences.empty()) vertex->weights[0] = 1.0f;
  for (size_t i = 0; i < 4 && i < point.influences.size(); ++i) {
    const EmdInfluence& influence = point.influences[i];
    vertex->weights[i] = influence.weight;
    // Each index gets one byte of boneIndices, hence the 0xFF limit. Bones 3 and 7 pack to 3 | 7
    // << 8 = 0x0703. An unknown bone keeps its weight, which then pulls towards bone 0.
    bool known = influence.bone >= 0 && influence.bone < boneCount && influence.bone <= 0xFF;
    uint32_t bone = known ? static_cast<uint32_t>(influence.bone) : 0;
    vertex->boneIndices |= bone << (8 * i);
  }
}

}  // namespace

EmdMesh::EmdMesh()
    : partCount(0),
      materialCount(0),
      boneCount(0),
      locatorCount(0),
      controller(nullptr),
      position(0, 0, 0),
      eulerAngles(0, 0, 0),
      texturesOn(true),
      blendAll(false),
      alphaBlending(false),
      alphaReference(0),
      eulerOrder(0),
      boxMax(0, 0, 0),
      boxMin(0, 0, 0),
      scale(1, 1, 1),
      diagonalScale(1.0f),
      scaledBoxMax(0, 0, 0),
      scaledBoxMin(0, 0, 0) {
  // D3DXMATRIX has a default constructor that sets nothing, so the matrices need a defined start
  // before the first Load.
  D3DXMatrixIdentity(&rotation);
  scaleMatrix = world = rotation;
}

// ---- Loading and resources ---------------------------------------------------

bool EmdMesh::Load(const char* path, unsigned char* bytes, size_t size) {
  D3DXMatrixIdentity(&rotation);
  scaleMatrix = world = rotation;
  // A reload into the same mesh starts from nothing, so no part is doubled.
  ReleaseParts();
  ClearMaterials();
  bones.clear();
  locators.clear();
  palette.clear();
  boneCount = locatorCount = 0;
  std::string file;
  const unsigned char* image = bytes;
  // A non-null `bytes` is an image that Load takes over: it must come from malloc, as it is freed
  // below whether or not it parses. With null the file at `path` is read instead and the passed
  // size is replaced.
  if (!bytes) {
    if (!ReadWholeFile(ResolvePath(path), &file)) return false;
    image = reinterpret_cast<const unsigned char*>(file.data());
    size = file.size();
  }
  EmdContents contents;
  bool read = EmdFileReader(image, size).Read(&contents);
  free(bytes);
  // The old contents are already gone here, so a failed load leaves a mesh without parts,
  // materials or bones rather than the previous one.
  if (!read) return false;
  // LoadTextures needs the names and folders that TakeContents fills in, and ComputeBounds needs
  // its parts, so this call comes first.
  TakeContents(&contents, path);
  LoadTextures();
  ComputeBounds();
  SetupScaleMatrix();
  UpdateWorld();
  return true;
}

// The path matters even for an image from memory, because its folder is where the textures are
// looked for first.
void EmdMesh::TakeContents(EmdContents* contents, const char* path) {
  materials = std::move(contents->materials);
  materialCount = static_cast<uint16_t>(materials.size());
  std::vector<char> folder(strlen(path) + 1);
  GetFolderPart(path, folder.data());
  for (EmdMaterial& material : materials) {
    for (int i = 0; i < material.textureCount; ++i) {
      snprintf(material.textures[i].name, TextureHandle::NameLength, "%s", material.textureNames[i].c_str());
      snprintf(material.textures[i].folder, TextureHandle::NameLength, "%s", folder.data());
    }
  }
  bones = std::move(contents->bones);
  // The bone count must be set before BuildBuffers runs: WriteSkin checks bones against it, and a
  // count of 0 would send every influence to bone 0.
  boneCount = static_cast<int>(bones.size());
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // One matrix per bone, identity until a controller poses them. FillPalette writes by index and
  // relies on this size.
  palette.assign(bones.size(), identity);
  locators = std::move(contents->locators);
  locatorCount = static_cast<int>(locators.size());
  parts = std::move(contents->parts);
  partCount = static_cast<int>(parts.size());
  for (EmdPart& part : parts) BuildBuffers(&part);
}

void EmdMesh::BuildBuffers(EmdPart* part) {
  // firstVertex is a running sum of corner counts: points with 2, 1 and 3 corners start at 0, 2
  // and 3, and the part has 6 vertices.
  part->firstVertex.resize(part->points.size());
  int count = 0;
  for (size_t p = 0; p < part->points.size(); ++p) {
    part->firstVertex[p] = count;
    count += static_cast<int>(part->points[p].corners.size());
  }
  part->vertexCount = count;
  if (count == 0) return;
  if (count > kMaxPartVertices) {
    g_Log.Write("EMD part %s has %d vertices, more than 16-bit indices reach; it is not drawn", part->name,
                count);
    // A count of 0 marks the part as having no vertices, so UpdateSkin won't try to rewrite a
    // buffer that was not created.
    part->vertexCount = 0;
    return;
  }
  g_BufferManager.CreateVertexBuffer(part->vertexBuffer, SkinnedFormat(), count);
  WriteVertices(*part, 0, false);
  for (EmdFaceGroup& group : part->groups) BuildIndexBuffer(*part, &group);
}

// Turns a face corner into a vertex number: the point's first vertex plus the place in its corner
// list. A point starting at 2 with corner entry 1 gives index 3.
void EmdMesh::BuildIndexBuffer(const EmdPart& part, EmdFaceGroup* group) {
  if (group->faceCount <= 0) return;
  g_BufferManager.CreateIndexBuffer(group->indexBuffer, group->faceCount * 3);
  uint16_t* indices = static_cast<uint16_t*>(g_BufferManager.LockIndexBuffer(group->indexBuffer));
  if (!indices) return;
  for (size_t corner = 0; corner < group->pointIndices.size(); ++corner) {
    int first = part.firstVertex[group->pointIndices[corner]];
    indices[corner] = static_cast<uint16_t>(first + group->cornerIndices[corner]);
  }
  g_BufferManager.UnlockIndexBuffer(group->indexBuffer);
}

// One vertex per corner-list entry, point by point; animated positions come
// from the controller's track of the same part index.
void EmdMesh::WriteVertices(const EmdPart& part, int partIndex, bool animated) {
  // The order must stay that of BuildBuffers, points in sequence and then their corners, or the
  // indices would name other vertices. With `animated` set a controller must be attached, which
  // UpdateSkin checks. The track changes positions only; normals and UVs are rewritten from the
  // file's values.
  SkinnedVertex* vertex = static_cast<SkinnedVertex*>(g_BufferManager.LockVertexBuffer(part.vertexBuffer));
  if (!vertex) return;
  for (size_t p = 0; p < part.points.size(); ++p) {
    const EmdPoint& point = part.points[p];
    D3DXVECTOR3 at = point.position;
    if (animated) controller->GetPointPosition(&at, partIndex, static_cast<int>(p));
    for (const EmdCorner& corner : point.corners) {
      vertex->x = at.x;
      vertex->y = at.y;
      vertex->z = at.z;
      WriteSkin(vertex, point, boneCount);
      const D3DXVECTOR3& normal = point.normals[corner.normal];
      vertex->nx = normal.x;
      vertex->ny = normal.y;
      vertex->nz = normal.z;
      vertex->colour = kVertexColour;
      D3DXVECTOR2 uv0 = ChannelCoordinate(point, 0, corner.uv0),
                  uv1 = ChannelCoordinate(point, 1, corner.uv1);
      vertex->u0 = uv0.x;
      vertex->v0 = uv0.y;
      vertex->u1 = uv1.x;
      vertex->v1 = uv1.y;
      ++vertex;
    }
  }
  g_BufferManager.UnlockVertexBuffer(part.vertexBuffer);
}

void EmdMesh::LoadTextures() {
  for (EmdMaterial& material : materials) {
    for (int i = 0; i < material.textureCount; ++i) {
      TextureHandle& texture = material.textures[i];
      TextureHandle loaded = g_TextureManager.Load(texture.name, texture.folder, true);
      // The mesh's own folder goes first, so a texture there overrides a shared one of the same
      // name. When both fail, the handle keeps its name and folder with the index still negative.
      if (loaded.index < 0) loaded = g_TextureManager.Load(texture.name, kSharedTextureFolder, true);
      if (loaded.index >= 0) texture = loaded;
    }
  }
}

// Works from the handles held in the materials, so it has to run before ClearMaterials drops them.
void EmdMesh::ReleaseTextures() {
  for (EmdMaterial& material : materials) {
    for (TextureHandle& texture : material.textures) g_TextureManager.Release(texture.index);
  }
}

// The parts hold the buffer indices, so the buffers are released before the list is cleared.
void EmdMesh::ReleaseParts() {
  for (EmdPart& part : parts) {
    g_BufferManager.ReleaseVertexBuffer(part.vertexBuffer);
    for (EmdFaceGroup& group : part.groups) g_BufferManager.ReleaseIndexBuffer(group.indexBuffer);
  }
  parts.clear();
  partCount = 0;
}

void EmdMesh::ClearMaterials() {
  materials.clear();
  materialCount = 0;
}

// Bones, locators, palette and the attached controller stay as they are; only parts, materials,
// placement and the texture switch are reset.
void EmdMesh::Reset() {
  texturesOn = true;
  position = eulerAngles = D3DXVECTOR3(0, 0, 0);
  ReleaseParts();
  ClearMaterials();
}

void EmdMesh::ComputeBounds() {
  bool first = true;
  for (EmdPart& part : parts) {
    if (part.points.empty()) continue;
    // Starts from a real point, since starting from zero would stretch the box to the origin.
    // Parts without points are skipped above for the same reason: their zero box would distort the
    // mesh's box.
    part.boxMax = part.boxMin = part.points[0].position;
    for (const EmdPoint& point : part.points) {
      D3DXVec3Maximize(&part.boxMax, &part.boxMax, &point.position);
      D3DXVec3Minimize(&part.boxMin, &part.boxMin, &point.position);
    }
    part.centre = part.boxMin + (part.boxMax - part.boxMin) / 2.0f;
    D3DXVECTOR3 half = part.boxMax - part.centre;
    // Half the box diagonal, so the sphere encloses the whole box: a 2 by 4 by 4 box has the half
    // (1, 2, 2) and a radius of 3. Animated positions don't enter into it.
    part.radius = D3DXVec3Length(&half);
    if (first) {
      boxMax = part.boxMax;
      boxMin = part.boxMin;
      first = false;
    }
    D3DXVec3Maximize(&boxMax, &boxMax, &part.boxMax);
    D3DXVec3Minimize(&boxMin, &boxMin, &part.boxMin);
  }
}

// ---- Animation and attachment ------------------------------------------------

void EmdMesh::SetAnimController(AnimControllerBase* attached) {
  controller = attached;
  if (!controller) return;
  // Bones are paired by index, not by name, and only as far as both lists reach. The poses are
  // copied at this moment and Load doesn't repeat it, so attach the controller again after loading
  // another mesh. Null detaches.
  int shared = std::min(controller->GetBoneCount(), boneCount);
  for (int i = 0; i < shared; ++i) {
    AnimBone* bone = controller->GetBone(i);
    bone->bind = bones[i].bind;
    bone->inverseBind = bones[i].inverseBind;
  }
}

void EmdMesh::UpdateAnimation(float dt) {
  if (controller) controller->Update(dt);
}

// Needs a controller. It appends to `technique` on each call, so a caller must pass a fresh name
// or the suffixes pile up. Bones the controller doesn't have get the identity and stay in their
// bind pose.
void EmdMesh::FillPalette(char* technique, size_t capacity) {
  controller->AppendTechniqueSuffix(technique, capacity);
  controller->EvaluateBones();
  int shared = std::min(controller->GetBoneCount(), boneCount);
  for (int i = 0; i < boneCount; ++i) {
    if (i < shared) {
      palette[i] = controller->GetBone(i)->current;
    } else {
      D3DXMatrixIdentity(&palette[i]);
    }
  }
}

// The name lookup only tells whether a part is animated; the track sampled
// is the one at the part's own index, as the vertex animations are stored
// in the mesh's part order.
void EmdMesh::UpdateSkin(const EffectHandle& effect, char* technique, size_t capacity) {
  // Without a controller the technique name and the vertices stay untouched.
  if (!controller) return;
  FillPalette(technique, capacity);
  if (effect.index >= 0 && boneCount > 0) {
    g_EffectManager.SetMatrixArray(effect, "Bones", palette.data(), static_cast<UINT>(boneCount));
  }
  for (int i = 0; i < partCount; ++i) {
    EmdPart& part = parts[i];
    if (part.vertexCount > 0 && controller->FindPart(part.name) != -1) WriteVertices(part, i, true);
  }
}

int EmdMesh::FindLocator(const char* name) const {
  for (int i = 0; i < locatorCount; ++i) {
    if (strcasecmp(locators[i].name, name) == 0) return i;
  }
  return -1;
}

void EmdMesh::GetLocatorMatrix(int index, D3DXMATRIX* out) {
  // An index out of range, such as the -1 of FindLocator, leaves `out` as the caller set it, so
  // fill it beforehand if the locator may be missing.
  if (index < 0 || index >= locatorCount) return;
  const EmdBone& locator = locators[index];
  D3DXMATRIX matrix = locator.bind;
  if (controller) {
    // The suffix is appended to this buffer, so it must be our own.
    char technique[64] = "RenderEMD";
    FillPalette(technique, sizeof technique);
    // Vectors are rows here, so the locator's own matrix stands left and applies first, then the
    // bone's. A parent outside the bone list leaves the locator in mesh space.
    if (locator.parent >= 0 && locator.parent < boneCount) matrix = matrix * palette[locator.parent];
  }
  // Only the translation is scaled, so the scale moves the locator without stretching its axes.
  // With _41 = 2, a scale of 3 and an offset of 1 the result is 7. The rotation and the position
  // follow, in that order.
  matrix._41 = matrix._41 * scaleMatrix._11 + scaleMatrix._41;
  matrix._42 = matrix._42 * scaleMatrix._22 + scaleMatrix._42;
  matrix._43 = matrix._43 * scaleMatrix._33 + scaleMatrix._43;
  matrix = matrix * rotation;
  matrix._41 += position.x;
  matrix._42 += position.y;
  matrix._43 += position.z;
  *out = matrix;
}

// Takes a point through the same steps as GetLocatorMatrix: scale with offset, rotation, position.
// Change both together, or points and locators drift apart.
D3DXVECTOR3 EmdMesh::PlaceLikeLocator(const D3DXVECTOR3& point) const {
  D3DXVECTOR3 pivoted(point.x * scaleMatrix._11 + scaleMatrix._41,
                      point.y * scaleMatrix._22 + scaleMatrix._42,
                      point.z * scaleMatrix._33 + scaleMatrix._43);
  D3DXVECTOR3 turned;
  D3DXVec3TransformCoord(&turned, &pivoted, &rotation);
  return turned + position;
}

void EmdMesh::GetLocatorMatrixByName(const char* name, D3DXMATRIX* out) {
  GetLocatorMatrix(FindLocator(name), out);
}

// Writes 24 floats per part (8 corners of 3), so `out` needs room for partCount * 24.
void EmdMesh::GetPartWorldBoxes(float* out) const {
  for (const EmdPart& part : parts) {
    D3DXVECTOR3 high, low;
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of the corner number pick the sides: 5 is binary 101, so it takes the maximum x,
      // the minimum y and the maximum z.
      D3DXVECTOR3 local((corner & 1) ? part.boxMax.x : part.boxMin.x,
                        (corner & 2) ? part.boxMax.y : part.boxMin.y,
                        (corner & 4) ? part.boxMax.z : part.boxMin.z);
      D3DXVECTOR3 moved;
      D3DXVec3TransformCoord(&moved, &local, &world);
      // The first moved corner starts both limits, which hold no defined values before that.
      if (corner == 0) high = low = moved;
      D3DXVec3Maximize(&high, &high, &moved);
      D3DXVec3Minimize(&low, &low, &moved);
    }
    // The box is rebuilt along the world axes around the moved corners, so a turned part gets a
    // larger box than its own. The high corner comes first and the low one second, so a part's
    // first six floats already describe its box.
    const D3DXVECTOR3 corners[8] = {
        {high.x, high.y, high.z}, {low.x, low.y, low.z},  {low.x, high.y, high.z}, {high.x, low.y, high.z},
        {high.x, high.y, low.z},  {high.x, low.y, low.z}, {low.x, high.y, low.z},  {low.x, low.y, high.z}};
    for (const D3DXVECTOR3& c : corners) {
      *out++ = c.x;
      *out++ = c.y;
      *out++ = c.z;
    }
  }
}
