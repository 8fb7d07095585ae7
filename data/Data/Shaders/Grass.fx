// Grass tufts: each vertex is its offset from the tuft's base plus the base
// position carried in the normal, the top swayed by fTime with a phase taken
// from the base, so neighbouring tufts move out of step. The picture is
// alpha-tested and both faces are drawn.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float fTime = 0.0;

sampler Tuft : 0;

vertexshader GrassVS %{
  in vec4 position;
  in vec3 normal;
  in vec4 color0;
  in vec2 texcoord0;
  out vec2 uv;
  out vec4 vertexColor;
  void main() {
    vec3 base = normal;
    float phase = base.x * 0.37 + base.z * 0.23;
    vec3 offset = position.xyz;
    float lift = offset.y;
    offset.x += sin(fTime * 1.7 + phase) * 0.12 * lift;
    offset.z += cos(fTime * 1.3 + phase * 1.3) * 0.08 * lift;
    uv = texcoord0;
    vertexColor = color0 * vec4(vec3(0.7 + 0.3 * clamp(lift, 0.0, 1.0)), 1.0);
    gl_Position = vec4(base + offset, 1.0) * matWorldViewProj;
  }
%}

pixelshader GrassPS %{
  in vec2 uv;
  in vec4 vertexColor;
  out vec4 color;
  void main() { color = texture(Tuft, uv) * vertexColor; }
%}

technique Grass {
  pass P0 {
    VertexShader = GrassVS;
    PixelShader = GrassPS;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ZFUNC = LESSEQUAL;
    CULLMODE = NONE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = TRUE;
    ALPHAREF = 128;
    ALPHAFUNC = GREATEREQUAL;
  }
}
