// Glow: the bright parts of the frame, blurred at small size and added back
// onto the screen. The chain runs "Glow" (bright pass, from the full-size
// frame into the small target), "Bloom" several times (blur), then "Screen"
// (added onto the screen, scaled by fPower).

float fTexelSizeX = 0.0009765625;
float fTexelSizeY = 0.0013020834;
// Luminance below which nothing glows, and the luminance range above it
// over which the glow reaches full strength.
float fLuminance = 0.08;
float fWhiteCutoff = 0.4;
float fPower = 0.25;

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

pixelshader GlowPS %{
  layout(location = 0) in vec2 uv;
  out vec4 color;

  vec2 Texel(float x, float y) { return vec2(x * fTexelSizeX, y * fTexelSizeY); }

#if STEP == 3
  // Bilinear weights in full precision: the hardware's 8-bit ones dim the
  // glow's faint rim by a level once it is scaled by fPower.
  vec4 Bilinear(vec2 at) {
    ivec2 size = textureSize(Source, 0);
    vec2 p = at * vec2(size) - 0.5;
    ivec2 i = ivec2(floor(p));
    vec2 f = p - floor(p);
    ivec2 last = size - 1;
    vec4 a = texelFetch(Source, clamp(i, ivec2(0), last), 0);
    vec4 b = texelFetch(Source, clamp(i + ivec2(1, 0), ivec2(0), last), 0);
    vec4 c = texelFetch(Source, clamp(i + ivec2(0, 1), ivec2(0), last), 0);
    vec4 d = texelFetch(Source, clamp(i + ivec2(1, 1), ivec2(0), last), 0);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
  }
#endif

  void main() {
#if STEP == 1
    // Bright pass: the average around the pixel, kept by its luminance.
    vec3 sum = texture(Source, uv + Texel(-1.0, -1.0)).rgb + texture(Source, uv + Texel(1.0, -1.0)).rgb +
               texture(Source, uv + Texel(-1.0, 1.0)).rgb + texture(Source, uv + Texel(1.0, 1.0)).rgb;
    vec3 average = sum * 0.25;
    float luminance = dot(average, vec3(0.299, 0.587, 0.114));
    float weight = clamp((luminance - fLuminance) / max(fWhiteCutoff, 0.0001), 0.0, 1.0);
    color = vec4(average * weight, 1.0);
#elif STEP == 2
    // Blur: a 3 x 3 binomial kernel, taps a texel and a half apart.
    vec4 sum = texture(Source, uv) * 4.0;
    sum += (texture(Source, uv + Texel(-1.5, 0.0)) + texture(Source, uv + Texel(1.5, 0.0)) +
            texture(Source, uv + Texel(0.0, -1.5)) + texture(Source, uv + Texel(0.0, 1.5))) * 2.0;
    sum += texture(Source, uv + Texel(-1.5, -1.5)) + texture(Source, uv + Texel(1.5, -1.5)) +
           texture(Source, uv + Texel(-1.5, 1.5)) + texture(Source, uv + Texel(1.5, 1.5));
    color = vec4(sum.rgb / 16.0, 1.0);
#else
    // Added onto the screen; alpha 0 leaves the screen's alpha as it was.
    color = vec4(Bilinear(uv).rgb * fPower, 0.0);
#endif
  }
%}

technique Glow {
  pass P0 {
    VertexShader = ScreenVS;
    PixelShader = GlowPS;
    Define STEP = 1;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}

technique Bloom {
  pass P0 {
    VertexShader = ScreenVS;
    PixelShader = GlowPS;
    Define STEP = 2;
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
    PixelShader = GlowPS;
    Define STEP = 3;
    ZENABLE = FALSE;
    ZWRITEENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = ONE;
    DESTBLEND = ONE;
    ALPHATESTENABLE = FALSE;
    CULLMODE = NONE;
  }
}
