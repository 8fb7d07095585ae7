/*
 * Walks a whole effect description and appends a message for each problem found instead of
 * stopping at the first. Check goes through the parameters, samplers, shaders and techniques in
 * turn and hands one Report to the helpers; it gathers the error text and the flag that becomes
 * the result. Global names are collected on the way and declared to a NameScope after sorting by
 * line. A failed check does not end the walk, so later steps guard against bad values themselves,
 * as with shader indices.
 */
#include "platform/d3dx9/EffectChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "platform/d3dx9/EffectStateNames.h"

namespace {

// The messages in CheckParameter and CheckSamplers spell out 1024 and "0 to 7", so change them
// together with these limits.
const uint32_t kMostElements = 1024;
const uint32_t kStages = 8;

// Gathers the problems of one check. It keeps a reference to the effect and the caller's string
// pointer, so both must outlive it.
class Report {
 public:
  Report(const EffectDescription& effect, std::string* errors) : effect_(effect), errors_(errors) {}
  // Appends, so text already in *errors stays. Nothing sets the flag back to true: one problem
  // makes the whole effect unsound.
  void Problem(int line, const std::string& problem) {
    *errors_ += effect_.sourceName + "(" + std::to_string(line) + "): error: " + problem + "\n";
    sound_ = false;
  }
  bool Sound() const { return sound_; }

 private:
  const EffectDescription& effect_;
  std::string* errors_;
  bool sound_ = true;
};

// ASCII letters, digits and underscore in the default locale, not starting with a digit; an empty
// name fails. The casts matter because the ctype functions are undefined for negative char values.
bool IsIdentifier(const std::string& name) {
  if (name.empty() || isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Each name once per scope; the first declaration's line is named.
class NameScope {
 public:
  explicit NameScope(const char* what) : what_(what) {}
  void Declare(Report* report, int line, const std::string& name) {
    if (!IsIdentifier(name)) {
      report->Problem(line, "'" + name + "' is not a valid " + what_ + " name");
      return;
    }
    auto found = lines_.find(name);
    if (found != lines_.end()) {
      report->Problem(
          line, "'" + name + "' is declared twice (first on line " + std::to_string(found->second) + ")");
      return;
    }
    lines_[name] = line;
  }

 private:
  std::string what_;
  std::map<std::string, int> lines_;
};

void CheckParameter(const EffectParameter& parameter, Report* report) {
  // The enum values run without gaps, so anything above the last one is unknown. The size check
  // below has no meaning for such a type, hence the early return.
  if (parameter.type > EffectParameterType::Texture) {
    report->Problem(parameter.line, "'" + parameter.name + "' has an unknown type");
    return;
  }
  if (parameter.elements > kMostElements) {
    report->Problem(parameter.line, "'" + parameter.name + "' has more than 1024 elements");
  }
  if (parameter.type == EffectParameterType::Texture && parameter.elements > 0) {
    report->Problem(parameter.line, "texture '" + parameter.name + "' cannot be an array");
  }
  // A single value has 0 elements but still fills one, so a Float3 needs 3 slots and a Float3
  // array of 4 needs 12. A texture has 0 components, so any default given for it is refused. A
  // huge element count can wrap this product, but it has already been reported above.
  uint32_t slots = EffectParameterComponents(parameter.type) * std::max<uint32_t>(parameter.elements, 1);
  if (!parameter.defaultValue.empty() && parameter.defaultValue.size() != slots) {
    report->Problem(parameter.line, "the default of '" + parameter.name + "' does not fit its type");
  }
  for (const EffectAnnotation& annotation : parameter.annotations) {
    if (annotation.type > EffectAnnotationType::String || !IsIdentifier(annotation.name)) {
      report->Problem(parameter.line, "'" + parameter.name + "' has a bad annotation");
    }
  }
}

// Known states with values of their kind, each set once; where names the
// pass or sampler that sets them.
void CheckAssignments(const std::vector<EffectStateAssignment>& assignments,
                      const EffectStateNames::State* (*find)(uint32_t), const char* kind,
                      const std::string& where, Report* report) {
  // Maps each accepted state to the line that set it. Refused assignments are not recorded, so a
  // bad value followed by a good one for the same state gives one message, not two.
  std::map<uint32_t, int> lines;
  for (const EffectStateAssignment& assignment : assignments) {
    // The lookup passed in decides which states exist, which lets render states and sampler states
    // share this function; null means the state may not be set.
    const EffectStateNames::State* state = find(assignment.state);
    if (!state) {
      report->Problem(assignment.line,
                      std::string(kind) + " state " + std::to_string(assignment.state) + " cannot be set");
    } else if (!EffectStateNames::IsValidValue(*state, assignment.value)) {
      report->Problem(assignment.line, std::string("bad value for ") + state->name);
    } else if (lines.count(assignment.state)) {
      report->Problem(assignment.line, std::string(state->name) + " is set twice in " + where +
                                           " (first on line " + std::to_string(lines[assignment.state]) +
                                           ")");
    } else {
      lines[assignment.state] = assignment.line;
    }
  }
}

// One sampler of each kind (2D, cube) per stage: techniques that bind a flat
// and a cube texture to one stage each read theirs.
void CheckSamplers(const EffectDescription& effect, Report* report) {
  std::map<std::pair<uint32_t, EffectSamplerType>, std::string> users;
  for (const EffectSampler& sampler : effect.samplers) {
    if (sampler.type > EffectSamplerType::Cube) report->Problem(sampler.line, "sampler of unknown type");
    // With the type in the key, a 2D and a cube sampler may both use stage 2, while two 2D
    // samplers there clash. A stage out of range is reported and never recorded.
    const auto key = std::make_pair(sampler.stage, sampler.type);
    if (sampler.stage >= kStages) {
      report->Problem(sampler.line, "sampler '" + sampler.name + "' reads stage " +
                                        std::to_string(sampler.stage) + "; stages are 0 to 7");
    } else if (users.count(key)) {
      report->Problem(sampler.line,
                      "samplers '" + users[key] + "' and '" + sampler.name + "' read the same stage");
    } else {
      users[key] = sampler.name;
    }
    CheckAssignments(sampler.states, EffectStateNames::FindSamplerById, "sampler",
                     "sampler '" + sampler.name + "'", report);
  }
}

// A pass's shaders name at most one of the samplers that share a stage.
void CheckSharedStages(const EffectDescription& effect, const EffectPass& pass, Report* report) {
  // EffectPassSamplers indexes the shader list unchecked, so a pass with a bad index has to leave
  // here. CheckShaderReference has already reported it.
  if (pass.vertexShader >= effect.shaders.size() || pass.pixelShader >= effect.shaders.size()) return;
  std::map<uint32_t, std::string> readers;
  for (uint32_t index : EffectPassSamplers(effect, pass)) {
    const EffectSampler& sampler = effect.samplers[index];
    // The key is the stage alone, unlike in CheckSamplers: a 2D and a cube sampler on stage 2 are
    // fine within one effect, but not within one pass.
    if (readers.count(sampler.stage)) {
      report->Problem(pass.line, "pass '" + pass.name + "' reads stage " + std::to_string(sampler.stage) +
                                     " through both '" + readers[sampler.stage] + "' and '" + sampler.name +
                                     "'");
    } else {
      readers[sampler.stage] = sampler.name;
    }
  }
}

void CheckShaderReference(const EffectDescription& effect, const EffectPass& pass, uint32_t index,
                          EffectShaderStage stage, Report* report) {
  const char* key = stage == EffectShaderStage::Vertex ? "VertexShader" : "PixelShader";
  // An index past the end of the list counts as a shader that was not set. This test must come
  // first, since the next one reads the list.
  if (index >= effect.shaders.size()) {
    report->Problem(pass.line, "pass '" + pass.name + "' sets no " + key);
  } else if (effect.shaders[index].stage != stage) {
    report->Problem(pass.line,
                    "pass '" + pass.name + "' uses '" + effect.shaders[index].name + "' as its " + key);
  }
}

void CheckPass(const EffectDescription& effect, const EffectPass& pass, Report* report) {
  CheckShaderReference(effect, pass, pass.vertexShader, EffectShaderStage::Vertex, report);
  CheckShaderReference(effect, pass, pass.pixelShader, EffectShaderStage::Pixel, report);
  NameScope defines("define");
  // A define carries no line of its own, so its problems are reported on the line of the pass.
  for (const EffectDefine& define : pass.defines) defines.Declare(report, pass.line, define.name);
  CheckAssignments(pass.states, EffectStateNames::FindById, "render", "pass '" + pass.name + "'", report);
  CheckSharedStages(effect, pass, report);
}

void CheckTechniques(const EffectDescription& effect, Report* report) {
  if (effect.techniques.empty()) report->Problem(1, "the effect has no technique");
  NameScope techniques("technique");
  for (const EffectTechnique& technique : effect.techniques) {
    techniques.Declare(report, technique.line, technique.name);
    if (technique.passes.empty())
      report->Problem(technique.line, "technique '" + technique.name + "' has no pass");
    // A fresh scope for each technique: two techniques may both have a pass "P0", but one
    // technique may not have it twice.
    NameScope passes("pass");
    for (const EffectPass& pass : technique.passes) {
      passes.Declare(report, pass.line, pass.name);
      CheckPass(effect, pass, report);
    }
  }
}

}  // namespace

bool EffectChecker::Check(const EffectDescription& effect, std::string* errors) {
  Report report(effect, errors);
  // Parameters, samplers and shaders share the program's name space.
  // Declared in source order, so the later of two declarations is the one named.
  std::vector<std::pair<int, std::string>> declarations;
  for (const EffectParameter& parameter : effect.parameters) {
    declarations.emplace_back(parameter.line, parameter.name);
    CheckParameter(parameter, &report);
  }
  for (const EffectSampler& sampler : effect.samplers) declarations.emplace_back(sampler.line, sampler.name);
  CheckSamplers(effect, &report);
  for (const EffectShader& shader : effect.shaders) {
    declarations.emplace_back(shader.line, shader.name);
    if (shader.stage > EffectShaderStage::Pixel) report.Problem(shader.line, "shader of unknown stage");
  }
  std::stable_sort(declarations.begin(), declarations.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  NameScope names("parameter, sampler or shader");
  for (const auto& declaration : declarations) names.Declare(&report, declaration.first, declaration.second);
  CheckTechniques(effect, &report);
  return report.Sound();
}
