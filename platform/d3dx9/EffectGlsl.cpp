/*
 * Builds the GLSL for effect passes, compiles and links it through OpenGL, and turns driver logs
 * into messages about the effect source. ShaderSource puts the version, defines and uniforms in
 * front of a shader body and wraps a vertex shader's main. ScreenVertexSource writes a vertex
 * shader for pre-transformed vertices, with outputs that fit the inputs scanned from a pixel
 * shader's text. Compile and Link return a GL name, or 0 after adding the log, rewritten by
 * Messages, to the errors. The "#line" directives make the driver count in effect source lines,
 * which is what lets Messages report them directly.
 */
#include "platform/d3dx9/EffectGlsl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/ProgramCache.h"

namespace {

// GLSL wants the version directive before any other code, so both source builders write this
// first.
const char* kVersion = "#version 450 core\n";

// Null for a texture, which has no uniform of its own; shaders read textures through the samplers,
// declared separately.
const char* GlslType(EffectParameterType type) {
  switch (type) {
    case EffectParameterType::Bool:
      return "bool";
    case EffectParameterType::Int:
      return "int";
    case EffectParameterType::Float:
      return "float";
    case EffectParameterType::Float2:
      return "vec2";
    case EffectParameterType::Float3:
      return "vec3";
    case EffectParameterType::Float4:
      return "vec4";
    case EffectParameterType::Float4x4:
      return "mat4";
    default:
      return nullptr;
  }
}

void DeclareUniforms(const EffectDescription& effect, std::ostringstream& s) {
  for (const EffectParameter& parameter : effect.parameters) {
    const char* type = GlslType(parameter.type);
    if (!type) continue;
    s << "#line " << parameter.line << "\nuniform " << type << ' ' << parameter.name;
    if (parameter.elements) s << '[' << parameter.elements << ']';
    s << ";\n";
  }
  for (const EffectSampler& sampler : effect.samplers) {
    s << "#line " << sampler.line << "\nuniform "
      << (sampler.type == EffectSamplerType::Cube ? "samplerCube " : "sampler2D ") << sampler.name << ";\n";
  }
}

// The vertex attribute names and the device's locations for them.
struct Attribute {
  const char* name;
  unsigned location;
};
// ScreenVertexSource writes the same numbers out by hand (position 0, colours 4 and 5, texture
// coordinates from 6), so a location changed here must change there too.
const Attribute kAttributes[] = {
    {"position", 0},   {"blendweight", 1}, {"blendindices", 2}, {"normal", 3},
    {"color0", 4},     {"color1", 5},      {"texcoord0", 6},    {"texcoord1", 7},
    {"texcoord2", 8},  {"texcoord3", 9},   {"texcoord4", 10},   {"texcoord5", 11},
    {"texcoord6", 12}, {"texcoord7", 13},  {"psize", 14},       {"tangent", 15},
};

// What a pre-transformed vertex gives the pixel shader input at a location:
// texture coordinate sets 0 to 7, then the diffuse and specular colours.
std::string ScreenInput(const std::string& type, int location) {
  std::string source;
  if (location >= 0 && location < 8) {
    source = "tessary_texcoord" + std::to_string(location);
  } else if (location == 8 || location == 9) {
    source = location == 8 ? "tessary_color0" : "tessary_color1";
  } else {
    // An input without a layout, or at location 10 and above, has no vertex data behind it and
    // gets zero, such as "vec3(0.0)".
    return type + "(0.0)";
  }
  // The sources are all vec4, so a narrower input takes the leading components: a vec2 at location
  // 3 reads "tessary_texcoord3.xy".
  if (type == "float") return source + ".x";
  if (type == "vec2") return source + ".xy";
  if (type == "vec3") return source + ".xyz";
  return source;
}

// One input declaration found in a pixel shader's text. The name matters when there is no
// location, because the stages are then matched by name.
struct PixelInput {
  std::string type, name;
  int location;  // -1 without a layout
};

// The words and single punctuation characters of a shader body.
std::vector<std::string> Tokens(const std::string& body) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < body.size()) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalnum(c) || c == '_') {
      size_t start = i;
      while (i < body.size() && (std::isalnum(static_cast<unsigned char>(body[i])) || body[i] == '_')) ++i;
      tokens.push_back(body.substr(start, i - start));
    } else {
      tokens.push_back(std::string(1, body[i++]));
    }
  }
  return tokens;
}

// The pixel shader's float inputs: [layout(location = n)] [qualifiers] in type name;
std::vector<PixelInput> PixelInputs(const std::string& body) {
  static const std::set<std::string> kTypes = {"float", "vec2", "vec3", "vec4"};
  static const std::set<std::string> kQualifiers = {"flat", "smooth", "noperspective", "centroid"};
  std::vector<std::string> t = Tokens(body);
  std::vector<PixelInput> inputs;
  for (size_t i = 0; i + 3 < t.size(); ++i) {
    // The semicolon tells a declaration from a function parameter, where a comma or bracket
    // follows the name. Arrays and lists of several names do not match either.
    if (t[i] != "in" || !kTypes.count(t[i + 1]) || t[i + 3] != ";") continue;
    // Steps back over the qualifiers, so that a layout, if there is one, ends just before k.
    size_t k = i;
    while (k > 0 && kQualifiers.count(t[k - 1])) --k;
    int location = -1;
    // "layout(location = 3)" is six tokens, from k - 6 to k - 1, with the number at k - 2. In
    // "layout(location = 3) smooth in vec2 uv;" the "in" is token 7, k moves back to 6 and the
    // number is token 4. A layout written in another way leaves the location at -1. At most two
    // digits are accepted, which keeps atoi in range.
    bool located = k >= 6 && t[k - 6] == "layout" && t[k - 5] == "(" && t[k - 4] == "location" &&
                   t[k - 3] == "=" && t[k - 1] == ")" && t[k - 2].size() <= 2 &&
                   std::all_of(t[k - 2].begin(), t[k - 2].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (located) location = std::atoi(t[k - 2].c_str());
    inputs.push_back({t[i + 1], t[i + 2], location});
  }
  return inputs;
}

// Moves *at past a run of digits; false if there was none.
bool SkipDigits(const std::string& text, size_t* at) {
  size_t start = *at;
  while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) ++*at;
  return *at > start;
}

// Moves *at past c if it stands there; otherwise leaves it alone.
bool Skip(const std::string& text, size_t* at, char c) {
  if (*at >= text.size() || text[*at] != c) return false;
  ++*at;
  return true;
}

// "<string>:<line>[(<column>)]: <rest>" or "<string>(<line>) : <rest>".
void SplitLocated(const std::string& text, std::string* line, std::string* rest) {
  // The outputs are written at the very end, so a line that fits neither form leaves the caller's
  // values as they were. For "0:12(5): error: x" the string number 0 is skipped, 12 becomes the
  // line, the column is dropped and the rest is "error: x". For "0(12) : error x" the closing
  // bracket and the blank are skipped before the colon.
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos || !SkipDigits(text, &at) || at >= text.size()) return;
  char separator = text[at++];
  size_t start = at;
  if ((separator != ':' && separator != '(') || !SkipDigits(text, &at)) return;
  // Marks the end of the line number before the position moves on over a bracket or column.
  size_t end = at;
  if (separator == '(' && !Skip(text, &at, ')')) return;
  if (separator == ':' && Skip(text, &at, '(') && !(SkipDigits(text, &at) && Skip(text, &at, ')'))) return;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (!Skip(text, &at, ':')) return;
  while (at < text.size() && text[at] == ' ') ++at;
  *line = text.substr(start, end - start);
  *rest = text.substr(at);
}

}  // namespace

std::string EffectGlsl::PassContext(const EffectTechnique& technique, const EffectPass& pass) {
  return "technique " + technique.name + ", pass " + pass.name;
}

std::string EffectGlsl::ShaderSource(const EffectDescription& effect, const EffectPass& pass,
                                     const EffectShader& shader, bool clipPlanes) {
  bool vertex = shader.stage == EffectShaderStage::Vertex;
  std::ostringstream s;
  // Errors in the defines are counted from the line of the pass.
  s << kVersion << "#line " << pass.line << '\n';
  for (const EffectDefine& define : pass.defines)
    s << "#define " << define.name << ' ' << define.value << '\n';
  DeclareUniforms(effect, s);
  // Renames the body's main so that the main generated below can call it and then work on the
  // position it wrote. A pixel shader keeps its own main.
  if (vertex) s << "#define main tessary_main\n";
  // Counts the body's lines from where it starts in the effect source. The newline after it keeps
  // the next directive on a line of its own.
  s << "#line " << shader.line << '\n' << shader.source << '\n';
  if (vertex) {
    // Direct3D 9 applies its user clip planes to the clip position a vertex
    // shader writes (the device enables those in use); written distances
    // cost every vertex, so only the variant for clipped draws has them. Its
    // pixel centres sit half a pixel before OpenGL's (the same shift as the
    // fixed-function path, in clip units), after clipping.
    s << "#undef main\n"
         "uniform vec2 tessary_pixelOffset;\n";
    if (clipPlanes) s << "uniform vec4 tessary_clipPlane[6];\nout float gl_ClipDistance[6];\n";
    s << "void main() {\n"
         "  tessary_main();\n";
    for (int i = 0; i < 6 && clipPlanes; ++i)
      s << "  gl_ClipDistance[" << i << "] = dot(tessary_clipPlane[" << i << "], gl_Position);\n";
    // Multiplied by w because the later division by w would otherwise shrink the shift: an offset
    // of 0.001 at w = 4 adds 0.004, which divides back to 0.001. It follows the clip distances so
    // that they use the unshifted position.
    s << "  gl_Position.xy += tessary_pixelOffset * gl_Position.w;\n"
         "}\n";
  }
  return s.str();
}

std::string EffectGlsl::ScreenVertexSource(const EffectShader& pixelShader) {
  std::ostringstream s;
  s << kVersion
    << "layout(location = 0) in vec4 tessary_position;\n"
       "layout(location = 4) in vec4 tessary_color0;\n"
       "layout(location = 5) in vec4 tessary_color1;\n";
  for (unsigned set = 0; set < 8; ++set)
    s << "layout(location = " << 6 + set << ") in vec4 tessary_texcoord" << set << ";\n";
  s << "uniform vec4 tessary_viewport;\n"
       "uniform vec2 tessary_depthRange;\n"
       "const float kPixelCentre = 63.0 / 128.0;\n";
  // Outputs must be declared outside main and assigned inside it, so one loop fills two streams.
  std::ostringstream assignments;
  for (const PixelInput& input : PixelInputs(pixelShader.source)) {
    std::string name = input.name;
    // With a location the stages are matched by number, so the output can take a generated name
    // that does not clash with the others here. Without one the pixel shader's own name has to
    // stay.
    if (input.location >= 0) {
      name = "tessary_input" + std::to_string(input.location);
      s << "layout(location = " << input.location << ") ";
    }
    s << "out " << input.type << ' ' << name << ";\n";
    assignments << "  " << name << " = " << ScreenInput(input.type, input.location) << ";\n";
  }
  // The position is in pixels and its w is the reciprocal of clip w. At x = 160 in a viewport 640
  // wide starting at 0, ndc.x is about -0.5; multiplying by w cancels the division OpenGL does
  // later, while still giving perspective-correct inputs. Y is negated because pixel rows run
  // downwards. A w that is not positive becomes 1, and an empty depth range uses z as it is, which
  // avoids dividing by zero.
  s << "void main() {\n"
       "  float w = tessary_position.w > 0.0 ? 1.0 / tessary_position.w : 1.0;\n"
       "  vec2 ndc = (tessary_position.xy + kPixelCentre - tessary_viewport.xy) / tessary_viewport.zw * 2.0 "
       "- "
       "1.0;\n"
       "  float depth = tessary_depthRange.y > tessary_depthRange.x ?\n"
       "    (tessary_position.z - tessary_depthRange.x) / (tessary_depthRange.y - tessary_depthRange.x) :\n"
       "    tessary_position.z;\n"
       "  gl_Position = vec4(ndc.x * w, -ndc.y * w, depth * w, w);\n"
    << assignments.str() << "}\n";
  return s.str();
}

// The caller owns the returned shader. On failure it is deleted here and 0 is returned.
unsigned EffectGlsl::Compile(const std::string& source, bool vertex, const std::string& sourceName,
                             const std::string& context, std::string* errors) {
  GLuint shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so that &log[0] can be written even when the driver reports no log. The
  // length includes the terminating NUL, and passing c_str() on drops it.
  std::string log(size_t(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, &log[0]);
  glDeleteShader(shader);
  *errors += Messages(log.c_str(), sourceName, 0, context);
  return 0;
}

// Leaves both shaders to the caller, detached whether or not the link succeeds. Link logs often
// name no line, so the given line stands in for it.
unsigned EffectGlsl::Link(unsigned vertex, unsigned pixel, const std::string& sourceName, int line,
                          const std::string& context, std::string* errors) {
  GLuint program = glCreateProgram();
  // Bindings take effect at the next link, so they must come before it. Names the vertex shader
  // does not use do no harm.
  for (const Attribute& attribute : kAttributes)
    glBindAttribLocation(program, attribute.location, attribute.name);
  glAttachShader(program, vertex);
  glAttachShader(program, pixel);
  ProgramCache::PrepareForLink(program);
  glLinkProgram(program);
  // A shader still attached would not be freed when deleted until the program went too.
  glDetachShader(program, vertex);
  glDetachShader(program, pixel);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, &log[0]);
  glDeleteProgram(program);
  *errors += Messages(log.c_str(), sourceName, line, context);
  return 0;
}

// Writes the table as "position=0 blendweight=1 ...", so the text changes whenever a name or
// location does.
std::string EffectGlsl::AttributeBindings() {
  std::string text;
  for (const Attribute& attribute : kAttributes)
    text += std::string(attribute.name) + '=' + std::to_string(attribute.location) + ' ';
  return text;
}

// Mesa writes "0:12(5): error: ...", other drivers "0(12) : error ...".
std::string EffectGlsl::Messages(const std::string& log, const std::string& sourceName, int fallbackLine,
                                 const std::string& context) {
  std::istringstream lines(log);
  std::string text, messages;
  while (std::getline(lines, text)) {
    // Logs with CRLF line ends leave a carriage return behind, which would end up inside the
    // message.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    // These defaults stay when SplitLocated finds no position: the fallback line and the whole
    // text.
    std::string where = std::to_string(fallbackLine), what = text;
    SplitLocated(text, &where, &what);
    // Text that already starts with "error", with or without a colon, is kept; warnings are
    // dropped, and anything else is marked as an error. From "0:12(5): error: bad" in water.fx
    // comes "water.fx(12): error: bad" followed by the context in brackets.
    if (what.compare(0, 6, "error:") != 0 && what.compare(0, 5, "error") != 0) {
      if (what.find("warning") == 0) continue;
      what = "error: " + what;
    }
    messages += sourceName + "(" + where + "): " + what + " (" + context + ")\n";
  }
  // An empty log, or one with nothing but warnings, still gives one message, so a failed compile
  // or link is not silent.
  if (messages.empty()) {
    messages =
        sourceName + "(" + std::to_string(fallbackLine) + "): error: the GLSL is refused (" + context + ")\n";
  }
  return messages;
}
