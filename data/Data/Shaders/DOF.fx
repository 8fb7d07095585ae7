// Depth of field: the frame blurred at full size ("Bloom" twice), then
// blended back over the parts of the scene outside the focal planes by
// depth slices: "Screen" reaches pixels behind its quad (the far blend, and
// the chain's last pass), "Screen2" pixels in front of it (the near blend).
// Each slice's "alpha", scaled by fPower, is how much of the blur it lays on.

float fTexelSizeX = 0.0009765625;
float fTexelSizeY = 0.0013020834;
float fPower = 1.0;
float alpha = 1.0;

// One hardware bilinear tap per read, clamped at the edges.
sampler Source : 0 = sampler_state {
  MinFilter = LINEAR;
  MagFilter = LINEAR;
  MipFilter = NONE;
  AddressU = CLAMP;
  AddressV = CLAMP;
};

// The quads are pre-transformed, so the device's own screen-space stage
// takes this one's place: it hands texture coordinate set 0 to input
// location 0 of the pixel shader.
vertexshader ScreenVS %{
  in vec4 position;
  in vec2 texcoord0;
  layout(location = 0) out vec2 uv;
  void main() {
    uv = texcoord0;
    gl_Position = position;
  }
%}

pixelshader DofPS %{
  layout(location = 0) in vec2 uv;
  out vec4 color;

  void main() {
#if BLUR
    // A 5 x 5 box of bilinear taps two texels apart: a wide, soft blur. The
    // source always has the texel size fTexelSizeX and fTexelSizeY give, so
    // the taps are whole-texel offsets from one place, which the driver then
    // works out once rather than once a tap.
    vec3 sum = vec3(0.0);
#define TAP(x, y) sum += textureOffset(Source, uv, ivec2(x, y)).rgb;
#define ROW(y) TAP(-4, y) TAP(-2, y) TAP(0, y) TAP(2, y) TAP(4, y)
    ROW(-4) ROW(-2) ROW(0) ROW(2) ROW(4)
    color = vec4(sum / 25.0, 1.0);
#else
    color = vec4(texture(Source, uv).rgb, clamp(alpha * fPower, 0.0, 1.0));
#endif
  }
%}

technique Bloom {
  pass P0 {
    VertexShader = ScreenVS;
    PixelShader = DofPS;
    Define BLUR = 1;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique Screen {
  pass P0 {
    VertexShader = ScreenVS;
    PixelShader = DofPS;
    Define BLUR = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique Screen2 {
  pass P0 {
    VertexShader = ScreenVS;
    PixelShader = DofPS;
    Define BLUR = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = GREATER;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
