// The layer's own way to replace a file whose new bytes lie in several
// places, without gathering them first (ReplaceFileAtomically is its
// one-buffer form).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FilePiece {
  const char* data;
  size_t size;
};

// As ReplaceFileAtomically, with the pieces written in order.
bool ReplaceFileFromPieces(const std::string& path, const std::vector<FilePiece>& pieces,
                           unsigned int newFileMode, bool durable);
