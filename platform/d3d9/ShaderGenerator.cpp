/*
 * Writes the GLSL vertex and fragment shaders that play Direct3D 9's fixed-function pipeline, as
 * text chosen by a FixedFunctionKey. The key decides which statements appear, while matrices,
 * lights and colours stay uniforms, so equal keys give equal text. The two shaders meet in
 * v_diffuse, v_specular, v_fog and one v_texCoord per stage, so a pair must come from the same
 * key. The helpers build on GLSL locals declared by earlier ones (eye, normal, diffuseIn,
 * current), which makes the order of emission matter.
 */
#include "platform/d3d9/ShaderGenerator.h"

#include <sstream>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/TextureStorage.h"

namespace {

const char* kHeader = "#version 450 core\n";

std::string N(unsigned i) { return std::to_string(i); }

// Flat shading gives a whole triangle the colours of one vertex; fog and texture coordinates are
// interpolated regardless.
const char* Interpolation(const FixedFunctionKey& key) { return key.flatShading ? "flat " : ""; }

const char* SamplerType(uint8_t kind) {
  return kind == TextureStorage::kCube     ? "samplerCube"
         : kind == TextureStorage::kVolume ? "sampler3D"
                                           : "sampler2D";
}

// Decides whether EmitStage declares the stage's texel variable. An operation that reads the texel
// without naming it as an argument has to be listed here, or the generated shader would use an
// undeclared name.
bool StageSamples(const FixedFunctionKey::Stage& stage) {
  // The mask drops the complement and alpha-replicate flags, so a modified texture argument still
  // counts.
  auto reads = [](uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
  return reads(stage.colorArg0) || reads(stage.colorArg1) || reads(stage.colorArg2) ||
         reads(stage.alphaArg0) || reads(stage.alphaArg1) || reads(stage.alphaArg2) ||
         stage.colorOp == D3DTOP_BLENDTEXTUREALPHA || stage.colorOp == D3DTOP_BLENDTEXTUREALPHAPM ||
         stage.alphaOp == D3DTOP_BLENDTEXTUREALPHA || stage.alphaOp == D3DTOP_BLENDTEXTUREALPHAPM;
}

// ---- Vertex shader ---------------------------------------------------------

void DeclareVertexInputs(const FixedFunctionKey& key, std::ostringstream& s) {
  s << "layout(location = 0) in vec4 a_position;\n"
       "layout(location = 3) in vec3 a_normal;\n"
       "layout(location = 4) in vec4 a_diffuse;\n"
       "layout(location = 5) in vec4 a_specular;\n"
       "layout(location = 14) in float a_pointSize;\n";
  for (unsigned set = 0; set < 8; ++set) {
    // A set without components gets no input; ExpandedTexCoord returns a constant for it.
    if (key.texCoordSizes[set])
      s << "layout(location = " << 6 + set << ") in vec4 a_texCoord" << set << ";\n";
  }
  s << "uniform mat4 u_worldViewProjection, u_worldView, u_world;\n"
       "uniform mat3 u_normalMatrix;\n"
       "uniform vec4 u_viewport;\n"
       "uniform vec2 u_depthRange;\n"
       "uniform vec4 u_lightPosition[8], u_lightDirection[8], u_lightDiffuse[8], u_lightSpecular[8],\n"
       "  u_lightAmbient[8], u_lightAttenuation[8], u_lightSpot[8];\n"
       "uniform vec4 u_materialDiffuse, u_materialAmbient, u_materialSpecular, u_materialEmissive;\n"
       "uniform float u_materialPower;\n"
       "uniform vec4 u_ambient;\n"
       "uniform vec4 u_fog;\n"
       "uniform vec4 u_clipPlane[6];\n"
       "uniform mat4 u_textureMatrix[8];\n"
       "uniform float u_pointSize;\n";
  const char* flat = Interpolation(key);
  s << flat << "out vec4 v_diffuse;\n" << flat << "out vec4 v_specular;\nout float v_fog;\n";
  for (unsigned i = 0; i < key.stageCount; ++i) s << "out vec4 v_texCoord" << i << ";\n";
}

// The vector a texture transform sees: given components, then 1, then 0.
std::string ExpandedTexCoord(unsigned set, unsigned size) {
  std::string a = "a_texCoord" + N(set);
  switch (size) {
    case 0:
      return "vec4(0.0, 0.0, 1.0, 0.0)";
    case 1:
      return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    // The 1 in third place lets the third row of a Direct3D texture matrix act as the offset of a
    // two-dimensional transform.
    case 2:
      return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3:
      return "vec4(" + a + ".xyz, 1.0)";
    default:
      return a;
  }
}

std::string TexCoordSource(const FixedFunctionKey& key, const FixedFunctionKey::Stage& stage) {
  // The key keeps the generation mode as a small number, while Direct3D's flags sit in the upper
  // 16 bits: 2 becomes 0x20000, the camera space position.
  switch (uint32_t(stage.texCoordGeneration) << 16) {
    case D3DTSS_TCI_CAMERASPACENORMAL:
      return "vec4(normal, 1.0)";
    case D3DTSS_TCI_CAMERASPACEPOSITION:
      return "vec4(eye, 1.0)";
    case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR:
      return "vec4(reflect(normalize(eye), normal), 1.0)";
    default:
      return ExpandedTexCoord(stage.texCoordSet, key.texCoordSizes[stage.texCoordSet & 7]);
  }
}

// Picks where a material colour comes from: the vertex's first or second colour, or the given
// uniform. The two vertex names are locals that VertexShader declares before lighting.
std::string ColorSource(uint8_t source, const char* material) {
  if (source == D3DMCS_COLOR1) return "diffuseIn";
  if (source == D3DMCS_COLOR2) return "specularIn";
  return material;
}

void EmitLight(const FixedFunctionKey& key, unsigned i, std::ostringstream& s) {
  std::string n = N(i);
  // The braces give each light a scope of its own, so L and attenuation can be declared again for
  // the next one.
  s << "  {\n    vec3 L; float attenuation = 1.0;\n";
  if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
    // The direction points away from the light and L towards it. It is not normalized here, so the
    // uniform must have unit length.
    s << "    L = -u_lightDirection[" << n << "].xyz;\n";
  } else {
    // k holds the three attenuation factors and, in w, the range. With k = (1, 0.1, 0, 50) a
    // vertex at distance 10 gets 1 / (1 + 1) = 0.5 and one at 60 gets 0. The tiny lower bounds
    // prevent a division by zero for a vertex at the light.
    s << "    vec3 toLight = u_lightPosition[" << n
      << "].xyz - eye;\n"
         "    float dist = length(toLight);\n"
         "    L = toLight / max(dist, 1e-20);\n"
         "    vec4 k = u_lightAttenuation["
      << n
      << "];\n"
         "    attenuation = dist <= k.w ? 1.0 / max(k.x + k.y * dist + k.z * dist * dist, 1e-20) : 0.0;\n";
    if (key.lightTypes[i] == D3DLIGHT_SPOT) {
      // rho is the cosine of the angle off the spot's axis: full light above spot.x, none up to
      // spot.y, and a falloff with exponent spot.z between. With 0.9, 0.7 and 1, a rho of 0.8
      // gives 0.5.
      s << "    vec4 spot = u_lightSpot[" << n << "];\n"
        << "    float rho = dot(-L, u_lightDirection[" << n << "].xyz);\n"
        << "    attenuation *= rho > spot.x ? 1.0 : (rho <= spot.y ? 0.0 :\n"
           "      pow(clamp((rho - spot.y) / max(spot.x - spot.y, 1e-20), 0.0, 1.0), spot.z));\n";
    }
  }
  // Ambient light is attenuated but does not depend on the normal, so it also reaches surfaces
  // turned away.
  s << "    float nl = max(dot(normal, L), 0.0);\n"
    << "    ambientSum += u_lightAmbient[" << n << "].rgb * attenuation;\n"
    << "    diffuseSum += u_lightDiffuse[" << n << "].rgb * nl * attenuation;\n";
  if (key.specular) {
    // Without this test a surface facing away from the light could still show a highlight.
    s << "    if (nl > 0.0) {\n"
         "      vec3 H = normalize(L + toViewer);\n"
      << "      specularSum += u_lightSpecular[" << n
      << "].rgb * pow(max(dot(normal, H), 0.0), u_materialPower) * attenuation;\n    }\n";
  }
  s << "  }\n";
}

void EmitLighting(const FixedFunctionKey& key, std::ostringstream& s) {
  s << "  vec3 ambientSum = vec3(0.0), diffuseSum = vec3(0.0), specularSum = vec3(0.0);\n";
  // Direct3D's eye space looks along positive z, so a distant viewer lies towards negative z for
  // each vertex.
  s << "  vec3 toViewer = " << (key.localViewer ? "normalize(-eye)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
  // Lights are taken from index 0 without gaps, and the uniform arrays hold eight, so lightCount
  // must not exceed 8.
  for (unsigned i = 0; i < key.lightCount; ++i) EmitLight(key, i, s);
  // Alpha comes from the chosen diffuse and specular sources alone; light sums affect just the
  // colour channels.
  s << "  vec4 materialDiffuse = " << ColorSource(key.diffuseSource, "u_materialDiffuse") << ";\n"
    << "  vec4 materialAmbient = " << ColorSource(key.ambientSource, "u_materialAmbient") << ";\n"
    << "  vec4 materialSpecular = " << ColorSource(key.specularSource, "u_materialSpecular") << ";\n"
    << "  vec4 materialEmissive = " << ColorSource(key.emissiveSource, "u_materialEmissive") << ";\n"
    << "  v_diffuse = vec4(clamp(materialEmissive.rgb + materialAmbient.rgb * (u_ambient.rgb + ambientSum)\n"
       "    + materialDiffuse.rgb * diffuseSum, 0.0, 1.0), materialDiffuse.a);\n"
       "  v_specular = vec4(clamp(materialSpecular.rgb * specularSum, 0.0, 1.0), materialSpecular.a);\n";
}

// The expression is 1 for no fog and 0 for full fog, and is left unclamped for the fragment shader
// to clamp. u_fog holds start, end and density: in linear mode, start 10 and end 110 give (110 -
// 35) / 100 = 0.75 at distance 35.
std::string FogFactor(uint8_t mode, const std::string& d) {
  switch (mode) {
    case D3DFOG_EXP:
      return "exp(-u_fog.z * " + d + ")";
    case D3DFOG_EXP2:
      return "exp(-(u_fog.z * " + d + ") * (u_fog.z * " + d + "))";
    case D3DFOG_LINEAR:
      return "(u_fog.y - " + d + ") / (u_fog.y - u_fog.x)";
    default:
      return "1.0";
  }
}

void EmitPosition(const FixedFunctionKey& key, std::ostringstream& s) {
  if (key.pretransformed) {
    // Pretransformed positions are in pixels with 1/w in the fourth component. Recovering w and
    // multiplying it back in cancels GL's division yet keeps interpolation perspective-correct; a
    // w of 0 or less counts as 1. Y is negated because screen rows grow downwards, and z is mapped
    // from the viewport's depth range back to 0 to 1 unless that range is empty.
    s << "  float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;\n"
         "  vec2 ndc = (a_position.xy + kPixelCentre - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0;\n"
         "  float depth = u_depthRange.y > u_depthRange.x ?\n"
         "    (a_position.z - u_depthRange.x) / (u_depthRange.y - u_depthRange.x) : a_position.z;\n"
         "  gl_Position = vec4(ndc.x * w, -ndc.y * w, depth * w, w);\n"
         "  vec3 eye = vec3(a_position.xy, w);\n"
         "  vec3 normal = vec3(0.0, 0.0, 1.0);\n";
    return;
  }
  // The pixel shift is scaled by w so that it survives the perspective division as a constant:
  // 63/128 of a pixel right and down, whatever the depth. The pretransformed branch adds the same
  // amount in pixels.
  s << "  vec4 position = vec4(a_position.xyz, 1.0);\n"
       "  gl_Position = u_worldViewProjection * position;\n"
       "  gl_Position.xy += vec2(2.0, -2.0) * kPixelCentre / u_viewport.zw * gl_Position.w;\n"
       "  vec3 eye = (u_worldView * position).xyz;\n";
  s << "  vec3 normal = " << (key.hasNormal ? "u_normalMatrix * a_normal" : "vec3(0.0)") << ";\n";
  // Otherwise normals keep the scale of the matrix, and lighting changes with it.
  if (key.normalizeNormals && key.hasNormal) s << "  normal = normalize(normal);\n";
  // Declared only when some plane is enabled, as the planes are tested in world space. A mask of 5
  // writes distances 0 and 2.
  if (key.clipPlanes) s << "  vec4 worldPosition = u_world * position;\n";
  for (unsigned i = 0; i < 6; ++i) {
    if (key.clipPlanes & (1u << i)) {
      s << "  gl_ClipDistance[" << i << "] = dot(u_clipPlane[" << i << "], worldPosition);\n";
    }
  }
}

void EmitFog(const FixedFunctionKey& key, std::ostringstream& s) {
  // Range fog measures the true distance from the eye; the other form uses depth, which is the
  // same across a plane facing the viewer.
  std::string distance = key.rangeFog ? "length(eye)" : "eye.z";
  switch (key.fogSource) {
    case FixedFunctionKey::kFogVertex:
      s << "  v_fog = " << FogFactor(key.fogMode, distance) << ";\n";
      break;
    case FixedFunctionKey::kFogTable:
      // Table fog passes on the depth, and the fragment shader works out the factor per pixel; the
      // other sources pass a finished factor.
      s << "  v_fog = eye.z;\n";
      break;
    case FixedFunctionKey::kFogSpecularAlpha:
      // Reads the output colour, so EmitFog has to come after v_specular is written.
      s << "  v_fog = v_specular.a;\n";
      break;
    default:
      s << "  v_fog = 1.0;\n";
  }
}

}  // namespace

std::string ShaderGenerator::VertexShader(const FixedFunctionKey& key) {
  std::ostringstream s;
  s << kHeader;
  DeclareVertexInputs(key, s);
  // Direct3D's pixel centres sit half a pixel before OpenGL's; a little
  // less than half keeps edges through pixel centres on Direct3D's side of
  // its top-left rule.
  s << "const float kPixelCentre = 63.0 / 128.0;\n";
  s << "void main() {\n";
  // Comes first because it declares eye and normal, which lighting, fog and generated texture
  // coordinates use.
  EmitPosition(key, s);
  // A missing diffuse colour counts as opaque white, which leaves modulation unchanged, and a
  // missing specular colour as zero, which adds nothing.
  s << "  vec4 diffuseIn = " << (key.hasDiffuse ? "a_diffuse" : "vec4(1.0)") << ";\n"
    << "  vec4 specularIn = " << (key.hasSpecular ? "a_specular" : "vec4(0.0)") << ";\n";
  // Pretransformed vertices are taken as already lit and keep their own colours.
  if (key.lighting && !key.pretransformed) {
    EmitLighting(key, s);
  } else {
    s << "  v_diffuse = diffuseIn;\n  v_specular = specularIn;\n";
  }
  EmitFog(key, s);
  for (unsigned i = 0; i < key.stageCount; ++i) {
    const FixedFunctionKey::Stage& stage = key.stages[i];
    s << "  v_texCoord" << i << " = " << TexCoordSource(key, stage) << ";\n";
    // A count of 0 means no transform. The matrix goes by stage, not by coordinate set, so two
    // stages may transform one set differently.
    if (stage.transformCount)
      s << "  v_texCoord" << i << " = u_textureMatrix[" << i << "] * v_texCoord" << i << ";\n";
  }
  s << "  gl_PointSize = " << (key.pointSize ? "a_pointSize" : "u_pointSize") << ";\n}\n";
  return s.str();
}

// ---- Fragment shader -------------------------------------------------------

namespace {

std::string Argument(uint8_t arg, unsigned stage) {
  std::string base;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
      base = "diffuse";
      break;
    case D3DTA_TEXTURE:
      base = "texel" + N(stage);
      break;
    case D3DTA_TFACTOR:
      base = "u_textureFactor";
      break;
    case D3DTA_SPECULAR:
      base = "specular";
      break;
    case D3DTA_TEMP:
      base = "temp";
      break;
    case D3DTA_CONSTANT:
      base = "u_stageConstant[" + N(stage) + "]";
      break;
    default:
      base = "current";
  }
  // Replication comes before the complement, so diffuse with both flags becomes one minus the
  // diffuse alpha in all four channels.
  if (arg & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
  if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
  return base;
}

// One operation on arguments x1, x2, x0 (vec4) restricted to `part` (".rgb" or ".a").
std::string Operation(uint8_t op, const std::string& x, const std::string& part, unsigned stage) {
  // The prefix and part make the names EmitStage declares: "c" with ".rgb" gives c1.rgb, "a" with
  // ".a" gives a1.a.
  std::string a1 = x + "1" + part, a2 = x + "2" + part, a0 = x + "0" + part;
  std::string texel = "texel" + N(stage);
  switch (op) {
    case D3DTOP_SELECTARG2:
      return a2;
    case D3DTOP_MODULATE:
      return a1 + " * " + a2;
    case D3DTOP_MODULATE2X:
      return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X:
      return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD:
      return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED:
      return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
      return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
      return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH:
      // Two halves give 0.5 + 0.5 - 0.25 = 0.75; inputs up to 1 cannot exceed 1.
      return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA:
      // mix returns its second value at weight 1, so the first argument, passed second, shows
      // fully at alpha 1.
      return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
      return "mix(" + a2 + ", " + a1 + ", " + texel + ".a)";
    case D3DTOP_BLENDFACTORALPHA:
      return "mix(" + a2 + ", " + a1 + ", u_textureFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA:
      return "mix(" + a2 + ", " + a1 + ", current.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
      // The first argument is taken as already multiplied by its alpha, so just the second one is
      // weighted.
      return a1 + " + " + a2 + " * (1.0 - " + texel + ".a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
      // The alpha is named outright because `part` would select the colour channels here.
      return a1 + " + " + x + "1.a * " + a2;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
      return a1 + " * " + a2 + " + " + x + "1.a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      return "(1.0 - " + x + "1.a) * " + a2 + " + " + a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return "(1.0 - " + a1 + ") * " + a2 + " + " + x + "1.a";
    case D3DTOP_DOTPRODUCT3: {
      // Arguments store -1 to 1 as 0 to 1; removing 0.5 from both and multiplying by 4 equals the
      // dot product of the expanded vectors. The one result fills each channel.
      std::string dot = "clamp(4.0 * dot(" + x + "1.rgb - 0.5, " + x + "2.rgb - 0.5), 0.0, 1.0)";
      return part == ".a" ? dot : "vec3(" + dot + ")";
    }
    case D3DTOP_MULTIPLYADD:
      return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP:
      return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:
      // Covers D3DTOP_SELECTARG1 and any operation without a case above.
      return a1;
  }
}

// Adds one stage as a block of its own, so its locals can repeat. It reads and updates `current`
// or `temp` from outside the block, which is why stages must be emitted in order.
void EmitStage(const FixedFunctionKey::Stage& stage, unsigned i, std::ostringstream& s) {
  s << "  {\n";
  if (StageSamples(stage)) {
    std::string coord = "v_texCoord" + N(i);
    std::string lanes = stage.samplerKind == TextureStorage::k2D ? ".xy" : ".xyz";
    // Projection divides by the last transformed component: a count of 3 divides xy by component
    // [2]. A projected stage therefore needs a count of at least 1.
    std::string uv = stage.projected ? coord + lanes + " / " + coord + "[" + N(stage.transformCount - 1) + "]"
                                     : coord + lanes;
    s << "    vec4 texel" << i << " = texture(u_texture" << i << ", " << uv << ");\n";
  }
  s << "    vec4 c1 = " << Argument(stage.colorArg1, i) << ", c2 = " << Argument(stage.colorArg2, i)
    << ", c0 = " << Argument(stage.colorArg0, i) << ";\n"
    << "    vec4 a1 = " << Argument(stage.alphaArg1, i) << ", a2 = " << Argument(stage.alphaArg2, i)
    << ", a0 = " << Argument(stage.alphaArg0, i) << ";\n"
    << "    vec3 color = " << Operation(stage.colorOp, "c", ".rgb", i) << ";\n";
  // The dot product writes its result to alpha as well, so the stage's alpha operation is passed
  // over.
  bool alphaFromColor = stage.colorOp == D3DTOP_DOTPRODUCT3;
  if (alphaFromColor) {
    s << "    float alpha = color.r;\n";
  } else if (stage.alphaOp == D3DTOP_DISABLE) {
    // With alpha disabled, the alpha so far is carried on, even when the result goes to `temp`.
    s << "    float alpha = current.a;\n";
  } else {
    s << "    float alpha = " << Operation(stage.alphaOp, "a", ".a", i) << ";\n";
  }
  const char* target = stage.resultArg == D3DTA_TEMP ? "temp" : "current";
  // Each stage saturates before the next reads it: 0.8 times 0.8 doubled is 1.28 and is stored as
  // 1.
  s << "    " << target << " = clamp(vec4(color, alpha), 0.0, 1.0);\n  }\n";
}

// Gives the condition for keeping a pixel, not for discarding it; D3DCMP_ALWAYS falls to the
// default.
const char* AlphaComparison(uint8_t func) {
  switch (func) {
    case D3DCMP_NEVER:
      return "false";
    case D3DCMP_LESS:
      return "alpha < u_alphaReference";
    case D3DCMP_EQUAL:
      return "alpha == u_alphaReference";
    case D3DCMP_LESSEQUAL:
      return "alpha <= u_alphaReference";
    case D3DCMP_GREATER:
      return "alpha > u_alphaReference";
    case D3DCMP_NOTEQUAL:
      return "alpha != u_alphaReference";
    case D3DCMP_GREATEREQUAL:
      return "alpha >= u_alphaReference";
    default:
      return "true";
  }
}

}  // namespace

std::string ShaderGenerator::FragmentShader(const FixedFunctionKey& key) {
  std::ostringstream s;
  s << kHeader;
  const char* flat = Interpolation(key);
  s << flat << "in vec4 v_diffuse;\n" << flat << "in vec4 v_specular;\nin float v_fog;\n";
  for (unsigned i = 0; i < key.stageCount; ++i) {
    s << "in vec4 v_texCoord" << i << ";\nuniform " << SamplerType(key.stages[i].samplerKind) << " u_texture"
      << i << ";\n";
  }
  s << "uniform vec4 u_textureFactor;\n"
       "uniform vec4 u_stageConstant[8];\n"
       "uniform vec4 u_fogColor;\n"
       "uniform vec4 u_fog;\n"
       "uniform float u_alphaReference;\n"
       "layout(location = 0) out vec4 o_color;\n"
       "void main() {\n"
       "  vec4 diffuse = v_diffuse, specular = v_specular;\n"
       "  vec4 current = diffuse, temp = vec4(0.0);\n";
  for (unsigned i = 0; i < key.stageCount; ++i) EmitStage(key.stages[i], i, s);
  // Specular is added after the last stage and leaves alpha alone, so it cannot affect the alpha
  // test.
  if (key.specular) s << "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
  if (key.fogSource == FixedFunctionKey::kFogTable) {
    // Here v_fog holds the interpolated depth, not a factor.
    s << "  float fog = clamp(" << FogFactor(key.fogMode, "v_fog") << ", 0.0, 1.0);\n";
  } else {
    s << "  float fog = clamp(v_fog, 0.0, 1.0);\n";
  }
  if (key.fogSource != FixedFunctionKey::kFogNone)
    s << "  current.rgb = mix(u_fogColor.rgb, current.rgb, fog);\n";
  if (key.alphaFunc) {
    // Alpha is rounded to a whole number from 0 to 255 so that equality tests work: 0.502 becomes
    // 128. The reference uniform must be on the same scale.
    s << "  float alpha = floor(current.a * 255.0 + 0.5);\n"
      << "  if (!(" << AlphaComparison(key.alphaFunc) << ")) discard;\n";
  }
  s << "  o_color = current;\n}\n";
  return s.str();
}
