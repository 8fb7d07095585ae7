// A complete effect source that the effect tests share.
#pragma once

namespace test {

// Returns one fixed effect text that packs many syntax variants into a small source: annotated
// parameters, arrays, negative and suffixed numbers, sampler states, GLSL bodies between %{ and
// %}, and techniques of one and two passes. State names and values vary in case and form, such as
// ZENABLE beside zwriteenable. The pointer refers to a string literal, so callers must neither
// free nor modify it.
inline const char* ExampleEffect() {
  // The raw string keeps quotes and line breaks as written, so both comment styles inside it are
  // part of the returned text.
  return R"FX(// A skinned, lit mesh effect.
float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
float4x4 Bones[18] : BONES;
float4 dir_color[4];
float4 diffuse < string UIName = "Diffuse"; > = {1, 0.5, 0.25, 1};
float fSpecPower < string UIName = "Power"; float UIMin = 1; int Steps = -3; bool Hidden = true; > = 16.0f;
bool bUseAlpha = true;
int NumDr = -7;
texture tDiffuse;
sampler DiffuseMap : 0 = sampler_state { MinFilter = LINEAR; AddressU = CLAMP; MipMapLODBias = -0.5; };
samplerCUBE Reflection : 7;

vertexshader LitVS %{
  in vec4 position;
  void main() { gl_Position = position * Bones[0] * matWorldViewProj; }
%}
pixelshader LitPS %{
  out vec4 color;
  void main() { color = texture(DiffuseMap, vec2(0.0)) * diffuse; }
%}

/* Two techniques,
   the second additive. */
technique RenderEMD_Dir1_Anim {
  pass P0 {
    VertexShader = LitVS;
    PixelShader = LitPS;
    Define DIR_LIGHTS = 1;
    ZENABLE = TRUE;
    CULLMODE = CCW;
    ALPHAREF = 48;
    ALPHAFUNC = D3DCMP_GREATEREQUAL;
    FOGSTART = 2.5;
    FOGCOLOR = 0xFF808080;
  }
}
technique RenderEMD_Dir1_Add {
  pass P0 {
    VertexShader = LitVS;
    PixelShader = LitPS;
    zwriteenable = false;
    ALPHABLENDENABLE = 1;
    SRCBLEND = ONE;
    DESTBLEND = invsrcalpha;
  }
  pass P1 {
    VertexShader = LitVS;
    PixelShader = LitPS;
  }
}
)FX";
}

}  // namespace test
