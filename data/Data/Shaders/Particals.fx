// Sprite particles: each vertex carries its corner of the square (position,
// -1..1), the particle's centre in the world (normal), its colour, uv, and
// the particle's spin speed and half size (texcoord1). The corner is turned
// in the view plane by the spin speed times "fTime", scaled by the half
// size and carried into the world by "mRot" (the view's inverse rotation),
// so the square faces the camera. The blended techniques add with the
// frame's default blend factors (source alpha, one), set here and given back
// at the end, since a backdrop drawn earlier in the frame leaves inverse
// source alpha set; the alpha techniques alpha-test. None writes depth. The
// fogged ones fade a particle out between "fog_begin" and "fog_dist" of its
// view depth, taken through "mView".

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 mRot;
float4x4 mView;
float fTime = 0.0;
float fog_dist = 50.0;
float fog_begin = 25.0;

sampler Texture : 0;

vertexshader ParticleVS %{
  in vec4 position;
  in vec3 normal;
  in vec4 color0;
  in vec2 texcoord0;
  in vec2 texcoord1;
  out vec4 vertexColor;
  out vec2 uv;
  void main() {
    float angle = texcoord1.x * fTime;
    float c = cos(angle);
    float s = sin(angle);
    vec2 corner = vec2(position.x * c - position.y * s, position.x * s + position.y * c) * texcoord1.y;
    vec3 world = normal + (vec4(corner, 0.0, 0.0) * mRot).xyz;
    vertexColor = color0;
    uv = texcoord0;
#if FOG
    float depth = (vec4(world, 1.0) * mView).z;
    float range = max(fog_dist - fog_begin, 0.0001);
    vertexColor *= 1.0 - clamp((depth - fog_begin) / range, 0.0, 1.0);
#endif
    gl_Position = vec4(world, 1.0) * matWorldViewProj;
  }
%}

pixelshader ParticlePS %{
  in vec4 vertexColor;
  in vec2 uv;
  out vec4 color;
  void main() { color = texture(Texture, uv) * vertexColor; }
%}

technique ParticaleAlphaFogged {
  pass P0 {
    VertexShader = ParticleVS;
    PixelShader = ParticlePS;
    Define FOG = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHAREF = 128;
    CULLMODE = NONE;
  }
}

technique ParticaleBlendFogged {
  pass P0 {
    VertexShader = ParticleVS;
    PixelShader = ParticlePS;
    Define FOG = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = ONE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique ParticaleAlpha {
  pass P0 {
    VertexShader = ParticleVS;
    PixelShader = ParticlePS;
    Define FOG = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHAREF = 128;
    CULLMODE = NONE;
  }
}

technique ParticaleBlend {
  pass P0 {
    VertexShader = ParticleVS;
    PixelShader = ParticlePS;
    Define FOG = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = ONE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
