// Where each vertex input sits: decoded from an FVF code or a declaration
// into attribute slots the generated shaders read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"

class VertexLayout {
 public:
  enum Slot : uint8_t {
    kPosition = 0,
    kBlendWeight = 1,
    kBlendIndices = 2,
    kNormal = 3,
    kDiffuse = 4,
    kSpecular = 5,
    kTexCoord0 = 6,
    kPointSize = 14,
    kTangent = 15,
    kSlotCount = 16
  };
  struct Attribute {
    uint8_t slot;
    uint8_t stream;
    uint16_t offset;
    uint8_t type;  // D3DDECLTYPE
  };

  static VertexLayout FromFvf(DWORD fvf);
  // False for an element list that names no position or has unknown types.
  static bool FromDeclaration(const D3DVERTEXELEMENT9* elements, VertexLayout* layout);

  const std::vector<Attribute>& Attributes() const { return attributes_; }
  bool Pretransformed() const { return pretransformed_; }
  bool Has(Slot slot) const { return (slots_ >> slot) & 1u; }
  // Components of texture coordinate set `set`, 0 when absent.
  uint8_t TexCoordSize(unsigned set) const { return texCoordSizes_[set]; }
  // Bytes one vertex of stream 0 occupies.
  UINT Size() const { return size_; }
  static UINT TypeSize(uint8_t type);
  static uint8_t TypeComponents(uint8_t type);

 private:
  void Add(uint8_t slot, uint8_t stream, UINT offset, uint8_t type);

  std::vector<Attribute> attributes_;
  bool pretransformed_ = false;
  uint32_t slots_ = 0;
  uint8_t texCoordSizes_[8] = {};
  UINT size_ = 0;
};
