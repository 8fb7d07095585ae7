// Billboards: camera-facing squares whose vertices come in world space, the
// texture on stage 0 times the vertex colour (the entry's level, its alpha
// the flicker). The blended techniques add with the frame's default blend
// factors (source alpha, one), set here and given back at the end, since a
// backdrop drawn earlier in the frame leaves inverse source alpha set, which
// would draw the texture's black corners; they write no depth. The alpha
// techniques alpha-test and write depth. The fogged ones fade a square out between "fog_begin"
// and "fog_dist" of its view depth, taken through "mView".

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 mView;
float fog_dist = 50.0;
float fog_begin = 25.0;

sampler Texture : 0;

vertexshader BillBoardVS %{
  in vec4 position;
  in vec4 color0;
  in vec2 texcoord0;
  out vec4 vertexColor;
  out vec2 uv;
  void main() {
    vertexColor = color0;
    uv = texcoord0;
#if FOG
    float depth = (vec4(position.xyz, 1.0) * mView).z;
    float range = max(fog_dist - fog_begin, 0.0001);
    vertexColor *= 1.0 - clamp((depth - fog_begin) / range, 0.0, 1.0);
#endif
    gl_Position = vec4(position.xyz, 1.0) * matWorldViewProj;
  }
%}

pixelshader BillBoardPS %{
  in vec4 vertexColor;
  in vec2 uv;
  out vec4 color;
  void main() { color = texture(Texture, uv) * vertexColor; }
%}

technique BillBoardFoggedAlpha {
  pass P0 {
    VertexShader = BillBoardVS;
    PixelShader = BillBoardPS;
    Define FOG = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHAREF = 128;
    CULLMODE = NONE;
  }
}

technique BillBoardFoggedBlend {
  pass P0 {
    VertexShader = BillBoardVS;
    PixelShader = BillBoardPS;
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

technique BillBoardAlpha {
  pass P0 {
    VertexShader = BillBoardVS;
    PixelShader = BillBoardPS;
    Define FOG = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = TRUE;
    ALPHAFUNC = GREATEREQUAL;
    ALPHAREF = 128;
    CULLMODE = NONE;
  }
}

technique BillBoardBlend {
  pass P0 {
    VertexShader = BillBoardVS;
    PixelShader = BillBoardPS;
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
