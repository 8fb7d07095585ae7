// normalmapgen: the water's normal map from its height field. The heights
// arrive as a 128 x 128 16-bit luminance texture (0.5 is level water) that
// tiles; the pass turns their slopes into normals (x along u, y along v,
// z out of the surface) written as n * 0.5 + 0.5, with the height in alpha.

// How steep a step of one height texel reads in the normals.
float fSlope = 12.0;

// The heights tile; each is gathered unfiltered and weighed here.
sampler HeightMap : 0 = sampler_state {
  MinFilter = POINT;
  MagFilter = POINT;
  MipFilter = NONE;
  AddressU = WRAP;
  AddressV = WRAP;
};

// The quad is pre-transformed, so the device's screen-space stage takes this
// one's place and hands texture coordinate set 0 to location 0.
vertexshader QuadVS %{
  in vec4 position;
  in vec2 texcoord0;
  layout(location = 0) out vec2 uv;
  void main() {
    uv = texcoord0;
    gl_Position = position;
  }
%}

pixelshader NormalPS %{
  layout(location = 0) in vec2 uv;
  out vec4 color;

  // The 2 x 2 heights around a texel corner (a place in texels): w and z
  // the left and right one of the row before the corner, x and y of the row
  // after it.
  vec4 Block(vec2 corner, vec2 size) { return textureGather(HeightMap, corner / size, 0); }

  // The bilinear height between a block's four at the fractions f.
  float Blend(float w, float z, float x, float y, vec2 f) { return mix(mix(w, z, f.x), mix(x, y, f.x), f.y); }
  float Blend(vec4 block, vec2 f) { return Blend(block.w, block.z, block.x, block.y, f); }

  void main() {
    vec2 size = vec2(textureSize(HeightMap, 0));
    // The centre and the places a texel left, right, up and down share the
    // fractions between their texels; four blocks hold all their heights.
    vec2 p = uv * size - 0.5;
    vec2 i = floor(p), f = p - i;
    vec4 left = Block(i + vec2(0.0, 1.0), size), right = Block(i + vec2(2.0, 1.0), size);
    vec4 up = Block(i + vec2(1.0, 0.0), size), down = Block(i + vec2(1.0, 2.0), size);
    float dx = Blend(right, f) - Blend(left, f);
    float dy = Blend(down, f) - Blend(up, f);
    vec3 n = normalize(vec3(-dx * fSlope, -dy * fSlope, 1.0));
    color = vec4(n * 0.5 + 0.5, Blend(left.z, right.w, left.y, right.x, f));
  }
%}

technique NormalMap {
  pass P0 {
    VertexShader = QuadVS;
    PixelShader = NormalPS;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
