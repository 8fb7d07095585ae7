// The indices a terrain buffer is drawn through. Corners that the buffer's
// triangles share (one grid point with one alpha) are one vertex to the
// device, so each is transformed once per draw rather than once for every
// triangle it belongs to; the triangles and their order stay the buffer's.
// Indices are 16 bits, so a run of triangles is drawn in pieces of at most
// PieceSpan buffer vertices, each from its own base vertex.
#pragma once

#include <vector>

class TerraIndexList {
 public:
  static constexpr int PieceSpan = 65536;

  // Triangles of the buffer drawn together: the first one's first vertex,
  // and a key for each vertex from there on, equal for equal vertices.
  struct Run {
    int firstVertex;
    const std::vector<int>* keys;
  };
  struct Piece {
    int run;
    int baseVertex;
    int vertexCount;  // buffer vertices from baseVertex that the piece reads
    int startIndex;
    int triangleCount;
  };

  // Refills the indices of the runs, one after another; keys lie in
  // 0 .. keyCount - 1. Without triangles the buffer keeps its contents.
  void Fill(const std::vector<Run>& runs, int keyCount);
  // Run `run` of the vertex buffer set as stream 0.
  void Draw(int run) const;
  void Release();
  const std::vector<Piece>& Pieces() const { return pieces_; }

  // BufferManager index-buffer handle, -1 before it is created.
  int buffer = -1;

 private:
  std::vector<Piece> pieces_;
};
