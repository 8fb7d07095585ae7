// SkyBox: the six pictures of the sky box, tinted by Color; "SkyBoxBlend"
// fades the sky by Color's alpha (the node's power). The box writes no
// depth, and is placed at the far end of the depth range so the far plane
// never cuts it: everything drawn later, the water beyond the box included,
// lies in front of it.

float4x4 mWorldViewProj : WORLDVIEWPROJECTION;
float4 Color = {1, 1, 1, 1};

sampler SideMap : 0;

vertexshader SkyVS %{
  in vec4 position;
  in vec2 texcoord0;
  out vec2 uv;
  void main() {
    uv = texcoord0;
    gl_Position = position * mWorldViewProj;
    gl_Position.z = gl_Position.w * 0.99999;
  }
%}

pixelshader SkyPS %{
  in vec2 uv;
  out vec4 color;
  void main() { color = texture(SideMap, uv) * Color; }
%}

technique SkyBox {
  pass P0 {
    VertexShader = SkyVS;
    PixelShader = SkyPS;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique SkyBoxBlend {
  pass P0 {
    VertexShader = SkyVS;
    PixelShader = SkyPS;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
