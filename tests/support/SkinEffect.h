// An effect that skins by up to four weighted bones of an 18-bone palette
// and draws in one flat yellow, with the two techniques a mesh asks for
// ("RenderEMD" and "RenderEMD_Anim"): for the skinning tests and benchmark.
#pragma once

namespace test {

inline const char* const kSkinEffect =
    "float4x4 matWorldViewProj;\n"
    "float4x4 Bones[18];\n"
    "vertexshader SkinVS %{\n"
    "  in vec4 position;\n"
    "  in vec4 blendweight;\n"
    "  in vec4 blendindices;\n"
    "  void main() {\n"
    "    vec4 at = position;\n"
    "#if ANIM\n"
    "    at = vec4(0.0);\n"
    "    for (int i = 0; i < 4; i++) at += (position * Bones[int(blendindices[i])]) * blendweight[i];\n"
    "#endif\n"
    "    gl_Position = at * matWorldViewProj;\n"
    "  }\n"
    "%}\n"
    "pixelshader FlatPS %{\n"
    "  out vec4 color;\n"
    "  void main() { color = vec4(1.0, 1.0, 0.0, 1.0); }\n"
    "%}\n"
    "technique RenderEMD { pass P0 { VertexShader = SkinVS; PixelShader = FlatPS; Define ANIM = 0;"
    " CULLMODE = NONE; } }\n"
    "technique RenderEMD_Anim { pass P0 { VertexShader = SkinVS; PixelShader = FlatPS; Define ANIM = 1;"
    " CULLMODE = NONE; } }\n";

}  // namespace test
