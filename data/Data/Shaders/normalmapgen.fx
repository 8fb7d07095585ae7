// normalmapgen: the water's normal map from its height field. The heights
// arrive as a 128 x 128 16-bit luminance texture (0.5 is level water) that
// tiles; the pass turns their slopes into normals (x along u, y along v,
// z out of the surface) written as n * 0.5 + 0.5, with the height in alpha.

// How steep a step of one height texel reads in the normals.
float fSlope = 12.0;

sampler HeightMap : 0;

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

  // One texel, wrapping around the tile whatever the stage's address mode.
  float Texel(ivec2 at) {
    ivec2 size = textureSize(HeightMap, 0);
    return texelFetch(HeightMap, (at % size + size) % size, 0).r;
  }

  // The bilinear height at a place in texels.
  float Height(vec2 at) {
    vec2 p = at - 0.5;
    ivec2 i = ivec2(floor(p));
    vec2 f = p - floor(p);
    float a = Texel(i), b = Texel(i + ivec2(1, 0));
    float c = Texel(i + ivec2(0, 1)), d = Texel(i + ivec2(1, 1));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
  }

  void main() {
    vec2 at = uv * vec2(textureSize(HeightMap, 0));
    float dx = Height(at + vec2(1.0, 0.0)) - Height(at - vec2(1.0, 0.0));
    float dy = Height(at + vec2(0.0, 1.0)) - Height(at - vec2(0.0, 1.0));
    vec3 n = normalize(vec3(-dx * fSlope, -dy * fSlope, 1.0));
    color = vec4(n * 0.5 + 0.5, Height(at));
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
