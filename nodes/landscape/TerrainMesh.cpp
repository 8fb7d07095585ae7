// The terrain's mesh: the triangle writers and the rebuild of the chunks'
// buffers from the grid.
#include <algorithm>
#include <vector>

#include "engine/render/BufferManager.h"
#include "nodes/landscape/Terrain.h"

namespace {

// Corner offsets (column, row) of the four triangles of a quad, in vertex
// order. A: split along (c, r)-(c+1, r+1); B: along (c, r+1)-(c+1, r).
struct TriangleShape {
  // Each entry is {column, row}, 0 or 1, added to the quad's (c, r). For the quad (4, 6), kA2
  // gives the points (4, 7), (4, 6) and (5, 7). Alphas passed to the writers follow the same
  // vertex order.
  int corners[3][2];
  // The corner whose layer the triangle belongs to.
  int reference;
};
// The reference number indexes corners, not the quad. In kA1, kA2 and kB1 it picks {0, 0}, the
// quad's own point (c, r); kB2 doesn't touch that point and takes {1, 1} instead. The four shapes
// run round in the same direction, so swapping two vertices in one of them would turn that
// triangle's face over for culling.
const TriangleShape kA1 = {{{0, 0}, {1, 0}, {1, 1}}, 0};
const TriangleShape kA2 = {{{0, 1}, {0, 0}, {1, 1}}, 1};
const TriangleShape kB1 = {{{0, 1}, {0, 0}, {1, 0}}, 1};
const TriangleShape kB2 = {{{0, 1}, {1, 0}, {1, 1}}, 2};

const BYTE kOpaque[3] = {255, 255, 255};

// Triangles on their way into a buffer, with a key for each vertex: its
// grid point's index, doubled, plus one where the corner is opaque. Every
// other field of a vertex follows from its point, so equal keys mean equal
// vertices.
struct TriangleRun {
  // Three unshared vertices for each triangle; keys runs parallel to it, so keys[i] always belongs
  // to vertices[i].
  std::vector<MeshVertex> vertices;
  std::vector<int> keys;

  // Grid point 10 gets key 21 with alpha 255 and key 20 with alpha 0. The key tells zero from
  // non-zero only, so the alphas must stay 0 or 255: with a third value, two different vertices
  // would share a key.
  void Add(const MeshVertex* triangle, const int* points, const BYTE* alphas) {
    vertices.insert(vertices.end(), triangle, triangle + 3);
    for (int i = 0; i < 3; ++i) keys.push_back(2 * points[i] + (alphas[i] ? 1 : 0));
  }
  int Triangles() const { return static_cast<int>(vertices.size() / 3); }
};

// The layer's triangles into its buffer: solid from vertex 0, blended after.
void FillSlot(TerraLayerSlot& slot, const TriangleRun& solid, const TriangleRun& blended, int keyCount) {
  // The counts are set before the early return, so a layer that lost its triangles ends with zeros
  // and DrawLayers passes over it.
  slot.solidCount = solid.Triangles();
  slot.blendedCount = blended.Triangles();
  slot.blendedStart = static_cast<int>(solid.vertices.size());
  // The order of the two runs matters: DrawLayers asks for 0 to draw the solid run and 1 for the
  // blended one. With two solid triangles, the blended run starts at vertex 6.
  slot.indices.Fill({{0, &solid.keys}, {slot.blendedStart, &blended.keys}}, keyCount);
  const size_t total = solid.vertices.size() + blended.vertices.size();
  if (total == 0) return;
  g_BufferManager.CreateVertexBuffer(slot.buffer, g_BufferManager.meshVertexFormat, static_cast<int>(total));
  MeshVertex* target = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(slot.buffer));
  if (!target) return;
  std::copy(solid.vertices.begin(), solid.vertices.end(), target);
  std::copy(blended.vertices.begin(), blended.vertices.end(), target + solid.vertices.size());
  g_BufferManager.UnlockVertexBuffer(slot.buffer);
}

}  // namespace

// The alphas belong to (c, r), (c + 1, r) and (c + 1, r + 1), in that order. Room for three
// vertices is needed at out.
void Terrain::WriteLayerTriangleA1(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const {
  const BYTE alphas[3] = {a0, a1, a2};
  WriteTriangle(out, c, r, kA1.corners, alphas);
}

// Here a1, not a0, is the alpha of (c, r); a0 goes to (c, r + 1) and a2 to (c + 1, r + 1).
void Terrain::WriteLayerTriangleA2(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const {
  const BYTE alphas[3] = {a0, a1, a2};
  WriteTriangle(out, c, r, kA2.corners, alphas);
}

// The alphas go to (c, r + 1), (c, r) and (c + 1, r).
void Terrain::WriteLayerTriangleB1(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const {
  const BYTE alphas[3] = {a0, a1, a2};
  WriteTriangle(out, c, r, kB1.corners, alphas);
}

// The alphas go to (c, r + 1), (c + 1, r) and (c + 1, r + 1).
void Terrain::WriteLayerTriangleB2(MeshVertex* out, int c, int r, BYTE a0, BYTE a1, BYTE a2) const {
  const BYTE alphas[3] = {a0, a1, a2};
  WriteTriangle(out, c, r, kB2.corners, alphas);
}

void Terrain::WriteTriangleSplitA1(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                                   float vBottom) const {
  // WriteSplitTriangle relies on this order: entries 0 and 2 are the u of the left and right
  // columns, 1 and 3 the v of the top and bottom rows.
  const float rect[4] = {uLeft, vTop, uRight, vBottom};
  WriteSplitTriangle(out, c, r, kA1.corners, rect);
}

void Terrain::WriteTriangleSplitA2(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                                   float vBottom) const {
  const float rect[4] = {uLeft, vTop, uRight, vBottom};
  WriteSplitTriangle(out, c, r, kA2.corners, rect);
}

void Terrain::WriteTriangleSplitB1(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                                   float vBottom) const {
  const float rect[4] = {uLeft, vTop, uRight, vBottom};
  WriteSplitTriangle(out, c, r, kB1.corners, rect);
}

void Terrain::WriteTriangleSplitB2(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                                   float vBottom) const {
  const float rect[4] = {uLeft, vTop, uRight, vBottom};
  WriteSplitTriangle(out, c, r, kB2.corners, rect);
}

void Terrain::WriteQuadSplit(MeshVertex* out, int c, int r, float uLeft, float vTop, float uRight,
                             float vBottom) const {
  // Writes six vertices. The diagonals alternate like a chessboard by the same parity test as in
  // RebuildChunks, so these triangles lie exactly on the mesh's; the two tests must change
  // together. Quad (2, 3) has the sum 5 and takes the B split.
  if ((c + r) % 2 == 0) {
    WriteTriangleSplitA1(out, c, r, uLeft, vTop, uRight, vBottom);
    WriteTriangleSplitA2(out + 3, c, r, uLeft, vTop, uRight, vBottom);
  } else {
    WriteTriangleSplitB1(out, c, r, uLeft, vTop, uRight, vBottom);
    WriteTriangleSplitB2(out + 3, c, r, uLeft, vTop, uRight, vBottom);
  }
}

// Unnormalised cross products, so larger quads weigh more.
D3DXVECTOR3 Terrain::ComputeVertexNormal(int c, int r) const {
  const LandCell& point = Cell(c, r);
  const D3DXVECTOR3 p(point.x, point.Height, point.z);
  auto toward = [&](int nc, int nr) {
    const LandCell& other = Cell(nc, nr);
    return D3DXVECTOR3(other.x, other.Height, other.z) - p;
  };
  // These flags keep Cell inside the grid. An inner point sums four quadrants, one on an edge two,
  // and a grid corner just one.
  const bool left = c > 0, right = c + 1 < NumX, up = r > 0, down = r + 1 < NumZ;
  auto cross = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 product;
    D3DXVec3Cross(&product, &a, &b);
    return product;
  };
  D3DXVECTOR3 sum(0, 0, 0);
  // The pairs go round the point in one sense: left, up, right, down. On level ground the four
  // products therefore point the same way and add up; reversing one pair would make it cancel
  // another.
  if (left && up) sum += cross(toward(c - 1, r), toward(c, r - 1));
  if (up && right) sum += cross(toward(c, r - 1), toward(c + 1, r));
  if (right && down) sum += cross(toward(c + 1, r), toward(c, r + 1));
  if (down && left) sum += cross(toward(c, r + 1), toward(c - 1, r));
  D3DXVECTOR3 normal;
  D3DXVec3Normalize(&normal, &sum);
  return normal;
}

// Normals come from the whole grid, not from one chunk, so two chunks that share a border point
// compute the same normal there and the lighting shows no seam.
void Terrain::WriteTriangle(MeshVertex* out, int c, int r, const int (*corners)[2],
                            const BYTE* alphas) const {
  for (int i = 0; i < 3; ++i) {
    const int pc = c + corners[i][0], pr = r + corners[i][1];
    const LandCell& point = Cell(pc, pr);
    const D3DXVECTOR3 normal = ComputeVertexNormal(pc, pr);
    // The shade is widened to D3DCOLOR before the shifts and repeated in red, green and blue below
    // the alpha. Shade 128 with alpha 255 gives 0xFF808080.
    const D3DCOLOR grey = point.shade;
    // The texture lies turned: u falls with the row and v grows with the column. With
    // textureRepeat 0.5, column 3 and row 4 give u = -2 and v = 1.5. Both depend on the grid point
    // alone, so the texture runs on across quads and chunks.
    out[i] = {point.x,
              point.Height,
              point.z,
              normal.x,
              normal.y,
              normal.z,
              (static_cast<D3DCOLOR>(alphas[i]) << 24) | (grey << 16) | (grey << 8) | grey,
              -static_cast<float>(pr) * textureRepeat,
              static_cast<float>(pc) * textureRepeat};
  }
}

void Terrain::WriteSplitTriangle(MeshVertex* out, int c, int r, const int (*corners)[2],
                                 const float* rect) const {
  // WriteTriangle sets its own u and v, so the rectangle's have to be written after it. Here u
  // follows the column and v the row, unlike the tiled coordinates: corner {1, 0} gets the right u
  // and the top v.
  WriteTriangle(out, c, r, corners, kOpaque);
  for (int i = 0; i < 3; ++i) {
    out[i].u = corners[i][0] ? rect[2] : rect[0];
    out[i].v = corners[i][1] ? rect[3] : rect[1];
  }
}

// The base mesh holds every triangle; each layer its own triangles (all
// corners on it) and, where corners differ, blended copies whose alphas sum
// to one at every corner over the black base layer beneath.
void Terrain::RebuildChunks() {
  // The layer numbers read below index solid and blended directly, so they must be in range before
  // the loop starts.
  ClampLayerIndices();
  // Two keys for each grid point: a 3 x 3 grid uses keys 0 to 17, and keyCount is 18.
  const int keyCount = 2 * NumX * NumZ;
  for (TerraChunk& chunk : chunks) {
    TriangleRun base, solid[TerraChunk::LayerSlots], blended[TerraChunk::LayerSlots];
    const int firstCell = chunk.firstColumn + chunk.firstRow * NumX;
    // Starts from a real point of the chunk; starting from zeros would stretch the box of a
    // distant chunk to the origin.
    chunk.bounds = {cells[firstCell].x,      cells[firstCell].x, cells[firstCell].Height,
                    cells[firstCell].Height, cells[firstCell].z, cells[firstCell].z};
    // Points, not quads: a chunk of n rows of quads has n + 1 rows of points, hence <= here and <
    // in the triangle loop. Neighbouring chunks both count their shared border.
    for (int r = chunk.firstRow; r <= chunk.firstRow + chunk.rows; ++r) {
      for (int c = chunk.firstColumn; c <= chunk.firstColumn + chunk.columns; ++c) {
        const LandCell& point = Cell(c, r);
        chunk.bounds.maxX = std::max(chunk.bounds.maxX, point.x);
        chunk.bounds.minX = std::min(chunk.bounds.minX, point.x);
        chunk.bounds.maxY = std::max(chunk.bounds.maxY, point.Height);
        chunk.bounds.minY = std::min(chunk.bounds.minY, point.Height);
        chunk.bounds.maxZ = std::max(chunk.bounds.maxZ, point.z);
        chunk.bounds.minZ = std::min(chunk.bounds.minZ, point.z);
      }
    }
    for (int r = chunk.firstRow; r < chunk.firstRow + chunk.rows; ++r) {
      for (int c = chunk.firstColumn; c < chunk.firstColumn + chunk.columns; ++c) {
        // Parity is taken from grid coordinates, not from the place in the chunk, so the pattern
        // of diagonals goes on unbroken over chunk borders.
        const bool even = (c + r) % 2 == 0;
        for (const TriangleShape* shape : {even ? &kA1 : &kB1, even ? &kA2 : &kB2}) {
          const int(*corners)[2] = shape->corners;
          int points[3], layer[3];
          for (int i = 0; i < 3; ++i) {
            points[i] = c + corners[i][0] + (r + corners[i][1]) * NumX;
            layer[i] = cells[points[i]].TextIndex;
          }
          MeshVertex triangle[3];
          WriteTriangle(triangle, c, r, corners, kOpaque);
          base.Add(triangle, points, kOpaque);
          // With a single layer everything goes to slot 0, whatever the points' TextIndex says,
          // and no blended copies arise.
          if (layerCount == 1) {
            solid[0].Add(triangle, points, kOpaque);
            continue;
          }
          const int own = layer[shape->reference];
          if (layer[0] == own && layer[1] == own && layer[2] == own) {
            solid[own].Add(triangle, points, kOpaque);
            continue;
          }
          BYTE alphas[3];
          // Corner layers {2, 3, 2} with reference 0 make own 2: blended[2] gets alphas {255, 0,
          // 255}, and the loop below adds {0, 255, 0} to blended[3].
          for (int i = 0; i < 3; ++i) alphas[i] = layer[i] == own ? 255 : 0;
          WriteTriangle(triangle, c, r, corners, alphas);
          blended[own].Add(triangle, points, alphas);
          // The triangle array still holds the blend alphas, so it is written again opaque before
          // it goes beneath the blended copies in slot 0.
          WriteTriangle(triangle, c, r, corners, kOpaque);
          solid[0].Add(triangle, points, kOpaque);
          // One copy for each foreign corner, even when two share a layer: {2, 3, 3} puts two
          // copies into blended[3], each opaque at a single corner, and the sums still hold.
          for (int i = 0; i < 3; ++i) {
            if (layer[i] == own) continue;
            for (int j = 0; j < 3; ++j) alphas[j] = j == i ? 255 : 0;
            WriteTriangle(triangle, c, r, corners, alphas);
            blended[layer[i]].Add(triangle, points, alphas);
          }
        }
      }
    }
    chunk.baseCount = base.Triangles();
    g_BufferManager.CreateVertexBuffer(chunk.baseBuffer, g_BufferManager.meshVertexFormat,
                                       static_cast<int>(base.vertices.size()));
    g_BufferManager.FillVertexBuffer(chunk.baseBuffer, base.vertices.data(),
                                     static_cast<UINT>(base.vertices.size() * sizeof(MeshVertex)));
    chunk.baseIndices.Fill({{0, &base.keys}}, keyCount);
    // Goes over every slot, not just the layerCount in use, so that slots of layers no longer
    // there get zero counts.
    for (int layer = 0; layer < TerraChunk::LayerSlots; ++layer)
      FillSlot(chunk.layers[layer], solid[layer], blended[layer], keyCount);
  }
}
