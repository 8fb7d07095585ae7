/*
 * Turns an FVF code or an element list into one table of shader attribute slots. Both routes go
 * through Add, which records the attribute, marks its slot as present and keeps the texture
 * coordinate sizes and the stream 0 vertex size current. An FVF code implies its offsets, so its
 * fields must be added in the fixed order used here, whereas a declaration states each offset
 * itself.
 */
#include "platform/d3d9/VertexLayout.h"

namespace {

const uint8_t kFloatTypes[] = {D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3,
                               D3DDECLTYPE_FLOAT4};

// Components must be 1 to 4, as the value indexes the table directly.
uint8_t FloatType(unsigned components) { return kFloatTypes[components - 1]; }

// Texture coordinate components from an FVF code's size bits.
unsigned TexCoordComponents(DWORD fvf, unsigned set) {
  // Two bits per set, starting at bit 16, and not in numeric order: set 1 uses bits 18 and 19,
  // where 0 means two components and 3 means one.
  static const unsigned kBySizeBits[] = {2, 3, 4, 1};
  return kBySizeBits[(fvf >> (set * 2 + 16)) & 3u];
}

// Gives -1 for a usage or index without a slot; FromDeclaration then leaves the element out but
// still accepts the declaration.
int SlotOf(const D3DVERTEXELEMENT9& element, bool* pretransformed) {
  switch (element.Usage) {
    case D3DDECLUSAGE_POSITIONT:
      *pretransformed = true;
      return element.UsageIndex == 0 ? VertexLayout::kPosition : -1;
    case D3DDECLUSAGE_POSITION:
      return element.UsageIndex == 0 ? VertexLayout::kPosition : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
      return element.UsageIndex == 0 ? VertexLayout::kBlendWeight : -1;
    case D3DDECLUSAGE_BLENDINDICES:
      return element.UsageIndex == 0 ? VertexLayout::kBlendIndices : -1;
    case D3DDECLUSAGE_NORMAL:
      return element.UsageIndex == 0 ? VertexLayout::kNormal : -1;
    case D3DDECLUSAGE_COLOR:
      // Index 1 lands on kSpecular, which directly follows kDiffuse (4 + 1 = 5), so those enum
      // values must stay adjacent.
      return element.UsageIndex < 2 ? VertexLayout::kDiffuse + element.UsageIndex : -1;
    case D3DDECLUSAGE_TEXCOORD:
      return element.UsageIndex < 8 ? VertexLayout::kTexCoord0 + element.UsageIndex : -1;
    case D3DDECLUSAGE_PSIZE:
      return VertexLayout::kPointSize;
    case D3DDECLUSAGE_TANGENT:
      return element.UsageIndex == 0 ? VertexLayout::kTangent : -1;
    default:
      return -1;
  }
}

}  // namespace

UINT VertexLayout::TypeSize(uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
      return 4;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT4:
      return 8;
    case D3DDECLTYPE_FLOAT3:
      return 12;
    case D3DDECLTYPE_FLOAT4:
      return 16;
    // Zero marks an unsupported type, which makes FromDeclaration fail.
    default:
      return 0;
  }
}

uint8_t VertexLayout::TypeComponents(uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1:
      return 1;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT2:
      return 2;
    case D3DDECLTYPE_FLOAT3:
      return 3;
    default:
      return 4;
  }
}

void VertexLayout::Add(uint8_t slot, uint8_t stream, UINT offset, uint8_t type) {
  attributes_.push_back({slot, stream, uint16_t(offset), type});
  slots_ |= 1u << slot;
  if (slot >= kTexCoord0 && slot < kTexCoord0 + 8) texCoordSizes_[slot - kTexCoord0] = TypeComponents(type);
  // Takes the furthest end rather than a sum, so elements may come in any order and gaps count: a
  // FLOAT3 at offset 12 gives at least 24. Other streams do not affect the size.
  if (stream == 0 && offset + TypeSize(type) > size_) size_ = offset + TypeSize(type);
}

VertexLayout VertexLayout::FromFvf(DWORD fvf) {
  VertexLayout layout;
  UINT offset = 0;
  auto add = [&](uint8_t slot, uint8_t type) {
    layout.Add(slot, 0, offset, type);
    offset += TypeSize(type);
  };
  DWORD position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
    layout.pretransformed_ = position == D3DFVF_XYZRHW;
    add(kPosition, D3DDECLTYPE_FLOAT4);
  } else if (position >= D3DFVF_XYZ && position <= D3DFVF_XYZB5) {
    add(kPosition, D3DDECLTYPE_FLOAT3);
    // The codes with betas follow XYZRHW in steps of 2, so XYZB1 (6) gives (6 - 4) / 2 = 1 and
    // XYZB5 (14) gives 5. Plain XYZ (2) lies below XYZRHW and would wrap around, hence its own
    // case.
    unsigned betas = position == D3DFVF_XYZ ? 0 : (position - D3DFVF_XYZRHW) / 2;
    bool lastIndices = fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
    // The last beta may hold packed indices instead of a weight: XYZB4 with such a flag has three
    // weights at offset 12 and the indices at 24.
    unsigned weights = lastIndices && betas > 0 ? betas - 1 : betas;
    if (weights > 0) {
      // Bypasses the lambda because an attribute holds at most four floats, while the offset must
      // pass all the weights: five advance it by 20 bytes.
      layout.Add(kBlendWeight, 0, offset, FloatType(weights < 4 ? weights : 4));
      offset += 4 * weights;
    }
    if (lastIndices && betas > 0) {
      add(kBlendIndices, fvf & D3DFVF_LASTBETA_UBYTE4 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR);
    }
  }
  if (fvf & D3DFVF_NORMAL) add(kNormal, D3DDECLTYPE_FLOAT3);
  if (fvf & D3DFVF_PSIZE) add(kPointSize, D3DDECLTYPE_FLOAT1);
  if (fvf & D3DFVF_DIFFUSE) add(kDiffuse, D3DDECLTYPE_D3DCOLOR);
  if (fvf & D3DFVF_SPECULAR) add(kSpecular, D3DDECLTYPE_D3DCOLOR);
  unsigned sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The count field can hold up to 15, but there are only eight texture coordinate slots.
  for (unsigned set = 0; set < sets && set < 8; ++set) {
    add(uint8_t(kTexCoord0 + set), FloatType(TexCoordComponents(fvf, set)));
  }
  return layout;
}

bool VertexLayout::FromDeclaration(const D3DVERTEXELEMENT9* elements, VertexLayout* layout) {
  *layout = VertexLayout();
  for (unsigned i = 0; i < MAXD3DDECLLENGTH && elements[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& element = elements[i];
    // Checked before the slot lookup, so an element that would be skipped can still fail the whole
    // declaration.
    if (TypeSize(element.Type) == 0 || element.Stream >= 4) return false;
    int slot = SlotOf(element, &layout->pretransformed_);
    if (slot >= 0) layout->Add(uint8_t(slot), uint8_t(element.Stream), element.Offset, element.Type);
  }
  return layout->Has(kPosition);
}
