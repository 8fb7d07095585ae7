/*
 * Turns per-vertex keys into 16-bit indices, so that equal vertices of a buffer are shared, and
 * draws through them. Fill cuts the runs into pieces and writes one index buffer for them all;
 * Draw walks the pieces that belong to one run. The piece list and the buffer's contents have to
 * come from the same Fill.
 */
#include "nodes/landscape/TerraIndexList.h"

#include <cstdint>
#include <utility>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"

void TerraIndexList::Fill(const std::vector<Run>& runs, int keyCount) {
  pieces_.clear();
  size_t total = 0;
  for (const Run& run : runs) total += run.keys->size();
  if (total < 3) return;
  std::vector<uint16_t> indices;
  indices.reserve(total);
  // Per key: the piece it was last met in and the buffer vertex that
  // stands for it there.
  std::vector<std::pair<int, int>> standIn(static_cast<size_t>(keyCount), {-1, 0});
  for (size_t run = 0; run < runs.size(); ++run) {
    const std::vector<int>& keys = *runs[run].keys;
    for (size_t corner = 0; corner + 3 <= keys.size(); corner += 3) {
      const int vertex = runs[run].firstVertex + static_cast<int>(corner);
      // A triangle is not split between pieces: one based at vertex 0 can end with the triangle at
      // 65532, since the next, at 65535, would reach 65538, past PieceSpan.
      if (pieces_.empty() || pieces_.back().run != static_cast<int>(run) ||
          vertex + 3 - pieces_.back().baseVertex > PieceSpan) {
        pieces_.push_back({static_cast<int>(run), vertex, 0, static_cast<int>(indices.size()), 0});
      }
      Piece& piece = pieces_.back();
      const int serial = static_cast<int>(pieces_.size()) - 1;
      for (int i = 0; i < 3; ++i) {
        std::pair<int, int>& stand = standIn[static_cast<size_t>(keys[corner + i])];
        // An entry from an earlier piece counts as unset, so the table needs no clearing. Keys 5 6
        // 7, 5 7 8 from vertex 0 give indices 0 1 2, 0 2 5.
        if (stand.first != serial) stand = {serial, vertex + i};
        indices.push_back(static_cast<uint16_t>(stand.second - piece.baseVertex));
      }
      piece.vertexCount = vertex + 3 - piece.baseVertex;
      ++piece.triangleCount;
    }
  }
  g_BufferManager.CreateIndexBuffer(buffer, static_cast<int>(indices.size()));
  g_BufferManager.FillIndexBuffer(buffer, indices.data(),
                                  static_cast<UINT>(indices.size() * sizeof(uint16_t)));
}

void TerraIndexList::Draw(int run) const {
  bool bound = false;
  for (const Piece& piece : pieces_) {
    if (piece.run != run) continue;
    // Bound at the first matching piece, so an empty run leaves the device's index buffer alone.
    if (!bound) g_BufferManager.SetIndices(buffer);
    bound = true;
    g_RenderDevice.DrawIndexedPrimitive(
        D3DPT_TRIANGLELIST, piece.baseVertex, static_cast<UINT>(piece.vertexCount),
        static_cast<UINT>(piece.startIndex), static_cast<UINT>(piece.triangleCount));
  }
}

void TerraIndexList::Release() {
  if (buffer >= 0) g_BufferManager.ReleaseIndexBuffer(buffer);
  pieces_.clear();
}
