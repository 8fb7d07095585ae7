// Terrain: each texture layer's opaque triangles ("Terra"), then its blended
// triangles added by their vertex alpha over the black base layer
// ("TerraBlend"), so a blended triangle's weights sum to one; then the whole
// mesh multiplies the frame by its light ("LightedTerra": Ambient plus the
// directional lights, each Dir pointing towards its light, on the normal
// turned by mRot) and blends the fog colour in by view depth, full at
// fgDistance ("FogTerra"). "TerraZPass" writes depth only; decals draw with
// "TerraBlendAlpha" (picture times vertex alpha, over what is there).
// The texture of every technique is the one bound to stage 0.

float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 mRot;
float4x4 mWorldView;
float4 Ambient = {0.5, 0.5, 0.5, 1};
float4 FogColor = {0.5, 0.5, 0.5, 1};
float fgDistance = 300.0;
float4 Dir[4];
float4 DirColor[4];

sampler Layer : 0;

vertexshader TerraVS %{
  in vec4 position;
  in vec3 normal;
  in vec4 color0;
  in vec2 texcoord0;
  out vec3 turnedNormal;
  out vec4 vertexColor;
  out vec2 uv;
  out float viewDepth;
  invariant gl_Position;
  void main() {
    turnedNormal = (vec4(normal, 0.0) * mRot).xyz;
    vertexColor = color0;
    uv = texcoord0;
    viewDepth = (vec4(position.xyz, 1.0) * mWorldView).z;
    gl_Position = vec4(position.xyz, 1.0) * matWorldViewProj;
  }
%}

pixelshader TerraPS %{
  in vec3 turnedNormal;
  in vec4 vertexColor;
  in vec2 uv;
  in float viewDepth;
  out vec4 color;
  void main() {
#if STEP == 0
    color = vec4(texture(Layer, uv).rgb * vertexColor.rgb, 1.0);
#elif STEP == 1
    color = vec4(texture(Layer, uv).rgb * vertexColor.rgb, vertexColor.a);
#elif STEP == 2
    vec3 n = normalize(turnedNormal);
    vec3 light = Ambient.rgb;
    for (int i = 0; i < 4; i++) light += DirColor[i].rgb * max(dot(n, Dir[i].xyz), 0.0);
    color = vec4(light, 1.0);
#elif STEP == 3
    color = vec4(FogColor.rgb, clamp(viewDepth / max(fgDistance, 0.0001), 0.0, 1.0));
#elif STEP == 4
    color = vec4(0.0);
#else
    vec4 picture = texture(Layer, uv);
    color = vec4(picture.rgb * vertexColor.rgb, picture.a * vertexColor.a);
#endif
  }
%}

technique Terra {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 0;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHATESTENABLE = FALSE;
    ALPHABLENDENABLE = FALSE;
  }
}

technique TerraBlend {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 1;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHATESTENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = ONE;
  }
}

technique LightedTerra {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 2;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHATESTENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = DESTCOLOR;
    DESTBLEND = ZERO;
  }
}

technique FogTerra {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 3;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHATESTENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
  }
}

technique TerraZPass {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 4;
    ZENABLE = TRUE;
    ZWRITEENABLE = TRUE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHABLENDENABLE = FALSE;
    COLORWRITEENABLE = 0;
  }
}

technique TerraBlendAlpha {
  pass P0 {
    VertexShader = TerraVS;
    PixelShader = TerraPS;
    Define STEP = 5;
    ZENABLE = TRUE;
    ZWRITEENABLE = FALSE;
    ZFUNC = LESSEQUAL;
    CULLMODE = CCW;
    ALPHATESTENABLE = FALSE;
    ALPHABLENDENABLE = TRUE;
    SRCBLEND = SRCALPHA;
    DESTBLEND = INVSRCALPHA;
  }
}
