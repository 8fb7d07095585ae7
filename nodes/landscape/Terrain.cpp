#include "nodes/landscape/Terrain.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/ModelManager.h"
#include "engine/files/LogFile.h"
#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "platform/system/FloatToInteger.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/SceneBudget.h"

namespace {

const char kBrushFile[] = "Data/Editor/Brushes.txt";
const float kDefaultSize = 120.0f;
const int kDefaultPoints = 18;
// Update's box: the grid's rectangle, 5 units above and below the node.
const float kBoxHalfHeight = 5.0f;

class TerrainType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Terrain"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Terra_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Terra"; }
  const char* GetCategory() override { return "Geometry"; }
  const char* GetButtonCaption() override { return "Terrain"; }
  SceneNode* Create() override {
    Terrain* terrain = NewNode<Terrain>();
    terrain->Init();
    return terrain;
  }
  // The copy draws from buffers of its own: it keeps those its Init made,
  // gets new ones for the rest, and never writes into the source's.
  SceneNode* Clone(SceneNode* source) override {
    Terrain* terrain = static_cast<Terrain*>(Create());
    const std::vector<TerraChunk> own = terrain->chunks;
    const size_t ownPoints = terrain->cells.size();
    *terrain = *static_cast<Terrain*>(source);
    for (size_t i = 0; i < terrain->chunks.size(); ++i) {
      TerraChunk& chunk = terrain->chunks[i];
      const TerraChunk* kept = i < own.size() ? &own[i] : nullptr;
      chunk.baseBuffer = kept ? kept->baseBuffer : -1;
      chunk.baseIndices.buffer = kept ? kept->baseIndices.buffer : -1;
      for (int layer = 0; layer < TerraChunk::LayerSlots; ++layer) {
        chunk.layers[layer].buffer = kept ? kept->layers[layer].buffer : -1;
        chunk.layers[layer].indices.buffer = kept ? kept->layers[layer].indices.buffer : -1;
      }
    }
    if (terrain->TakeCopiedGrid(ownPoints)) terrain->RebuildChunks();
    return terrain;
  }
};

TerrainType type;

bool IsValidSize(float size) { return std::isfinite(size) && size > 0.0f; }

bool IsValidCount(int count) { return count >= Terrain::MinPoints && count <= Terrain::MaxPoints; }

}  // namespace

NodeTypeDesc* Terrain::Descriptor() { return &type; }

void Terrain::Init() {
  renderOrder = 0;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, 0);
  RenderQueue::Instance().Add(this, &Terrain::DepthEntry, nullptr, DepthLevel);
  cells.clear();
  brushSelection.clear();
  sizeX = sizeZ = cellWidth = cellDepth = 0.0f;
  NumX = NumZ = 0;
  currentLayer = -1;
  textureRepeat = 0.5f;
  brushIndex = 0;
  strokeActive = false;
  toolMode = -1;
  marker = g_ModelManager.Load("Sphere.emd", "Data/Editor/Meshes/");
  layerCount = 1;
  snprintf(layers[0].TexName, sizeof layers[0].TexName, "%s", "Black.bmp");
  layers[0].texture = g_TextureManager.Load(layers[0].TexName, Terrain::TextureFolder, true);
  Resize(kDefaultSize, kDefaultSize, kDefaultPoints, kDefaultPoints);
  isFogged = true;
  fogColor = Color4(0.5f, 0.5f, 0.5f, 1.0f);
  fgDistance = 300.0f;
  ReadBrushes(kBrushFile);
}

void Terrain::SaveProperties(TextFileWriter& writer) {
  for (int layer = 1; layer < layerCount; ++layer) {
    writer.WriteIndented(5, "<Material>\n");
    writer.WriteIndented(6, "<TexName val=\"%s\">\n</TexName>\n",
                         EscapeXmlAttribute(layers[layer].TexName).c_str());
    writer.WriteIndented(5, "</Material>\n");
  }
  writer.WriteIndented(5, "<sizeX val=\"%f\">\n</sizeX>\n", static_cast<double>(sizeX));
  writer.WriteIndented(5, "<sizeZ val=\"%f\">\n</sizeZ>\n", static_cast<double>(sizeZ));
  writer.WriteIndented(5, "<NumX val=\"%i\">\n</NumX>\n", NumX);
  writer.WriteIndented(5, "<NumZ val=\"%i\">\n</NumZ>\n", NumZ);
  for (const LandCell& cell : cells) {
    writer.WriteIndented(5, "<LandCell>\n");
    writer.WriteIndented(6, "<TextIndex val=\"%i\">\n</TextIndex>\n", cell.TextIndex);
    writer.WriteIndented(6, "<Height val=\"%f\">\n</Height>\n", static_cast<double>(cell.Height));
    writer.WriteIndented(5, "</LandCell>\n");
  }
  WriteFloatProperty(writer, 5, "fgR1", &fogColor.r);
  WriteFloatProperty(writer, 5, "fgG1", &fogColor.g);
  WriteFloatProperty(writer, 5, "fgB1", &fogColor.b);
  WriteFloatProperty(writer, 5, "fgDistance", &fgDistance);
  WriteBoolProperty(writer, 5, "isFogged", &isFogged);
}

// The file's elements are read in order, each once, as the scene writer
// wrote them; a grid the file cannot describe leaves the current one.
void Terrain::LoadProperties(const TiXmlElement* properties) {
  layerCount = ReadLayers(properties);
  if (ReadGridSize(properties)) ReadCells(properties);
  ReadFloatProperty(properties, "fgR1", &fogColor.r);
  ReadFloatProperty(properties, "fgG1", &fogColor.g);
  ReadFloatProperty(properties, "fgB1", &fogColor.b);
  ReadFloatProperty(properties, "fgDistance", &fgDistance);
  ReadBoolProperty(properties, "isFogged", &isFogged);
  fogColor.a = 1.0f;
  currentLayer = layerCount >= 2 ? 1 : -1;
  RebuildChunks();
}

void Terrain::Update(float dt, int code) {
  if (transformDirty > 0) PlaceInWorld();
  if (strokeActive) StepStroke(dt);
}

void Terrain::PlaceInWorld() {
  --transformDirty;
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, sx, sx, sx);
  D3DXMatrixMultiply(&world, &scaling, &rotation);
  D3DXMATRIX turn = world;
  world._41 = x;
  world._42 = y;
  world._43 = z;
  const BoundingBox local = {sizeX / 2, -sizeX / 2, kBoxHalfHeight, -kBoxHalfHeight, sizeZ / 2, -sizeZ / 2};
  TransformBoundingBox(box, local, turn);
}

void Terrain::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  RenderQueue::Instance().Remove(this, &Terrain::DepthEntry, nullptr);
  ReleaseBuffers();
  SceneBudget::TerrainPoints().Give(cells.size());
  cells.clear();
  chunks.clear();
  brushSelection.clear();
  brushes.clear();
}

NodeTypeDesc* Terrain::GetDescriptor() { return &type; }

bool Terrain::TakeCopiedGrid(size_t ownPoints) {
  SceneBudget& budget = SceneBudget::TerrainPoints();
  budget.Give(ownPoints);
  if (budget.TakeAll(cells.size())) return true;
  ReleaseBuffers();
  chunks.clear();
  cells.clear();
  brushSelection.clear();
  NumX = NumZ = 0;
  sizeX = sizeZ = cellWidth = cellDepth = 0.0f;
  return false;
}

bool Terrain::Resize(float newSizeX, float newSizeZ, int newNumX, int newNumZ) {
  if (!IsValidSize(newSizeX) || !IsValidSize(newSizeZ) || !IsValidCount(newNumX) || !IsValidCount(newNumZ)) {
    g_Log.Write("Terrain %s: grid %i x %i over %f x %f refused", Name, newNumX, newNumZ,
                static_cast<double>(newSizeX), static_cast<double>(newSizeZ));
    return false;
  }
  const size_t points = static_cast<size_t>(newNumX) * static_cast<size_t>(newNumZ);
  SceneBudget& budget = SceneBudget::TerrainPoints();
  budget.Give(cells.size());
  if (!budget.TakeAll(points)) {
    budget.TakeAll(cells.size());
    return false;
  }
  std::vector<LandCell> grown(points);
  for (int r = 0; r < newNumZ; ++r) {
    for (int c = 0; c < newNumX; ++c) {
      LandCell& cell = grown[c + r * newNumX];
      if (c < NumX && r < NumZ) {
        cell.TextIndex = Cell(c, r).TextIndex;
        cell.Height = Cell(c, r).Height;
      }
    }
  }
  cells.swap(grown);
  brushSelection.clear();
  NumX = newNumX;
  NumZ = newNumZ;
  // The chunk keeps its buffer handles: they are recreated in place.
  if (chunks.empty()) chunks.emplace_back();
  chunks.resize(1);
  TerraChunk& chunk = chunks[0];
  chunk.firstColumn = 0;
  chunk.firstRow = 0;
  chunk.columns = NumX - 1;
  chunk.rows = NumZ - 1;
  sizeX = newSizeX;
  sizeZ = newSizeZ;
  cellWidth = sizeX / static_cast<float>(NumX - 1);
  cellDepth = sizeZ / static_cast<float>(NumZ - 1);
  float lowest = 0.0f, highest = 0.0f;
  for (int r = 0; r < NumZ; ++r) {
    for (int c = 0; c < NumX; ++c) {
      LandCell& cell = Cell(c, r);
      cell.x = static_cast<float>(c) * cellWidth - sizeX / 2;
      cell.z = sizeZ / 2 - static_cast<float>(r) * cellDepth;
      cell.shade = 255;
      lowest = (c == 0 && r == 0) ? cell.Height : std::min(lowest, cell.Height);
      highest = (c == 0 && r == 0) ? cell.Height : std::max(highest, cell.Height);
    }
  }
  RebuildChunks();
  const BoundingBox local = {sizeX / 2, -sizeX / 2, highest, lowest, sizeZ / 2, -sizeZ / 2};
  TransformBoundingBox(box, local, rotation);
  return true;
}

// The quad under the point by the drawn diagonal, its triangle by the
// point's place across the quad in cell units, and the height on the
// triangle's plane. A quad split along (c, r+1)-(c+1, r) is read mirrored
// along x, so both splits share one branch-free form.
float Terrain::GetHeightAt(float px, float pz) const {
  if (NumX < MinPoints || NumZ < MinPoints) return 0.0f;
  const float across = (sizeX / 2 + px) / cellWidth;
  const float down = (sizeZ / 2 - pz) / cellDepth;
  const int c = std::clamp(TruncateToInteger(across), 0, NumX - 2);
  const int r = std::clamp(TruncateToInteger(down), 0, NumZ - 2);
  const LandCell* top = &cells[c + r * NumX];
  const LandCell* bottom = top + NumX;
  // Selected by index and weight rather than by branch: the quads' parity
  // and triangles fall at random for scattered queries.
  const int mirrored = (c + r) & 1;
  const float fraction = across - static_cast<float>(c);
  const float u = fraction + static_cast<float>(mirrored) * (1.0f - 2.0f * fraction);
  const float v = down - static_cast<float>(r);
  const float h00 = top[mirrored].Height, h10 = top[1 - mirrored].Height;
  const float h01 = bottom[mirrored].Height, h11 = bottom[1 - mirrored].Height;
  // Split along (0, 0)-(1, 1): below it (v > u) the corners 00, 01, 11.
  const float below = static_cast<float>(v > u);
  const float alongU = (h10 - h00) + below * ((h11 - h01) - (h10 - h00));
  const float alongV = (h11 - h10) + below * ((h01 - h00) - (h11 - h10));
  return h00 + alongU * u + alongV * v;
}

void Terrain::DepthEntry(SceneNode* node, float dt, int order) { static_cast<Terrain*>(node)->RenderDepth(); }

// At most MaxLayers layers: further "Material" elements are skipped with a
// log line. A "Material" without "TexName" keeps the record it lands on.
int Terrain::ReadLayers(const TiXmlElement* properties) {
  int count = 1;
  bool refused = false;
  for (const TiXmlElement* material = properties->FirstChildElement("Material"); material;
       material = material->NextSiblingElement("Material")) {
    if (count >= MaxLayers) {
      refused = true;
      break;
    }
    TerraMaterial& layer = layers[count++];
    if (ReadStringProperty(material, "TexName", layer.TexName))
      layer.texture = g_TextureManager.Load(layer.TexName, Terrain::TextureFolder, true);
  }
  if (refused) g_Log.Write("Terrain %s: layers beyond %i ignored", Name, MaxLayers);
  return count;
}

// Resizes to the file's grid; a missing value keeps the current one, and a
// grid outside the limits keeps the whole current grid (false).
bool Terrain::ReadGridSize(const TiXmlElement* properties) {
  float newSizeX = sizeX, newSizeZ = sizeZ;
  int newNumX = NumX, newNumZ = NumZ;
  ReadFloatProperty(properties, "sizeX", &newSizeX);
  ReadFloatProperty(properties, "sizeZ", &newSizeZ);
  ReadIntProperty(properties, "NumX", &newNumX);
  ReadIntProperty(properties, "NumZ", &newNumZ);
  if (!IsValidSize(newSizeX) || !IsValidSize(newSizeZ) || !IsValidCount(newNumX) || !IsValidCount(newNumZ)) {
    g_Log.Write("Terrain %s: grid %i x %i over %f x %f refused, the grid stays %i x %i", Name, newNumX,
                newNumZ, static_cast<double>(newSizeX), static_cast<double>(newSizeZ), NumX, NumZ);
    return false;
  }
  Resize(newSizeX, newSizeZ, newNumX, newNumZ);
  return true;
}

// Row by row, one "LandCell" per point; points beyond the last one keep
// layer 1 and height 0, and extra elements are not read.
void Terrain::ReadCells(const TiXmlElement* properties) {
  const TiXmlElement* element = properties->FirstChildElement("LandCell");
  for (LandCell& cell : cells) {
    cell.Height = 0.0f;
    cell.shade = 255;
    cell.TextIndex = 1;
    if (!element) continue;
    ReadIntProperty(element, "TextIndex", &cell.TextIndex);
    ReadFloatProperty(element, "Height", &cell.Height);
    element = element->NextSiblingElement("LandCell");
  }
}

// With only the base layer the points' layers are not read, so they keep
// layer 1 for the first layer added.
void Terrain::ClampLayerIndices() {
  if (layerCount < 2) return;
  for (LandCell& cell : cells) cell.TextIndex = std::clamp(cell.TextIndex, 0, layerCount - 1);
}

void Terrain::ReleaseBuffers() {
  for (TerraChunk& chunk : chunks) {
    if (chunk.baseBuffer >= 0) g_BufferManager.ReleaseVertexBuffer(chunk.baseBuffer);
    chunk.baseIndices.Release();
    for (TerraLayerSlot& slot : chunk.layers) {
      if (slot.buffer >= 0) g_BufferManager.ReleaseVertexBuffer(slot.buffer);
      slot.indices.Release();
    }
  }
}
