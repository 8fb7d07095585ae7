/*
 * Converts an EffectDescription to a binary form and back. The form is the magic, a version word,
 * the source name and then the lists of parameters, samplers, shaders and techniques, each led by
 * its count. The reading functions mirror the writing ones field by field, so both sides must
 * change together. Reading runs on after a failure, as the reader then yields zeros and empty
 * texts, and Read looks at the outcome once the body is done.
 */
#include "platform/d3dx9/EffectBinary.h"

#include <cstring>

#include "platform/d3dx9/EffectChecker.h"

namespace {

const char kMagic[4] = {'T', 'F', 'X', 'O'};

class Writer {
 public:
  // Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
  void Word(uint32_t value) {
    for (int i = 0; i < 4; i++) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void Signed(int32_t value) { Word(static_cast<uint32_t>(value)); }
  void Float(float value) {
    uint32_t bits;
    // Copies the bit pattern, so that the number comes back exactly; a cast to an integer would
    // drop its fraction.
    memcpy(&bits, &value, sizeof bits);
    Word(bits);
  }
  void Text(const std::string& text) {
    // The length goes first, so a text may hold any byte, zero included, and needs no end mark.
    Word(static_cast<uint32_t>(text.size()));
    bytes_ += text;
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Every read is checked against the bytes left; the first failure sticks.
class Reader {
 public:
  Reader(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), left_(size) {}
  uint32_t Word() {
    if (left_ < 4) return Fail();
    // The top byte is cast before the shift because it would otherwise be shifted as a signed int,
    // where a value of 0x80 or more reaches the sign bit.
    uint32_t value = data_[0] | (data_[1] << 8) | (data_[2] << 16) | (static_cast<uint32_t>(data_[3]) << 24);
    data_ += 4;
    left_ -= 4;
    return value;
  }
  int32_t Signed() { return static_cast<int32_t>(Word()); }
  float Float() {
    uint32_t bits = Word();
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::string Text() {
    uint32_t size = Word();
    // Tested before the string is built, so a damaged length cannot cause a huge allocation or a
    // read past the data.
    if (size > left_) return Fail(), std::string();
    std::string text(reinterpret_cast<const char*>(data_), size);
    data_ += size;
    left_ -= size;
    return text;
  }
  // A list count no larger than the bytes left could hold at four per item.
  uint32_t Count() {
    uint32_t count = Word();
    // Each item stored in a list takes at least 4 bytes, so with 40 bytes left a count above 10 is
    // refused before the caller resizes its vector. An item shorter than one word would break this
    // rule.
    if (count > left_ / 4) return Fail();
    return count;
  }
  bool Magic() {
    if (left_ < sizeof kMagic || memcmp(data_, kMagic, sizeof kMagic) != 0) return Fail();
    data_ += sizeof kMagic;
    left_ -= sizeof kMagic;
    return true;
  }
  bool Good() const { return good_; }
  bool AtEnd() const { return left_ == 0; }

 private:
  uint32_t Fail() {
    // Dropping left_ to 0 makes the failure stick: every later Word fails too, and Count returns
    // 0, so the list loops end at once. Since left_ is also 0 at a normal end, good_ is needed to
    // tell the two apart.
    good_ = false;
    left_ = 0;
    return 0;
  }
  const unsigned char* data_;
  size_t left_;
  bool good_ = true;
};

// The order of the fields is the format, with no tags between them, and ReadParameter takes them
// back in the same order. A change here makes existing files unreadable, and kVersion is what lets
// Read recognise them.
void WriteParameter(Writer* out, const EffectParameter& parameter) {
  out->Signed(parameter.line);
  out->Word(static_cast<uint32_t>(parameter.type));
  out->Text(parameter.name);
  out->Word(parameter.elements);
  out->Text(parameter.semantic);
  out->Word(static_cast<uint32_t>(parameter.annotations.size()));
  for (const EffectAnnotation& annotation : parameter.annotations) {
    out->Word(static_cast<uint32_t>(annotation.type));
    out->Text(annotation.name);
    out->Text(annotation.text);
    out->Float(annotation.number);
  }
  out->Word(static_cast<uint32_t>(parameter.defaultValue.size()));
  for (uint32_t slot : parameter.defaultValue) out->Word(slot);
}

void WriteStates(Writer* out, const std::vector<EffectStateAssignment>& states) {
  out->Word(static_cast<uint32_t>(states.size()));
  for (const EffectStateAssignment& assignment : states) {
    out->Signed(assignment.line);
    out->Word(assignment.state);
    out->Word(assignment.value);
  }
}

void WritePass(Writer* out, const EffectPass& pass) {
  out->Signed(pass.line);
  out->Text(pass.name);
  out->Word(pass.vertexShader);
  out->Word(pass.pixelShader);
  out->Word(static_cast<uint32_t>(pass.defines.size()));
  for (const EffectDefine& define : pass.defines) {
    out->Text(define.name);
    out->Signed(define.value);
  }
  WriteStates(out, pass.states);
}

void ReadParameter(Reader* in, EffectParameter* parameter) {
  parameter->line = in->Signed();
  parameter->type = static_cast<EffectParameterType>(in->Word());
  parameter->name = in->Text();
  parameter->elements = in->Word();
  parameter->semantic = in->Text();
  parameter->annotations.resize(in->Count());
  for (EffectAnnotation& annotation : parameter->annotations) {
    annotation.type = static_cast<EffectAnnotationType>(in->Word());
    annotation.name = in->Text();
    annotation.text = in->Text();
    annotation.number = in->Float();
  }
  parameter->defaultValue.resize(in->Count());
  for (uint32_t& slot : parameter->defaultValue) slot = in->Word();
}

void ReadStates(Reader* in, std::vector<EffectStateAssignment>* states) {
  states->resize(in->Count());
  for (EffectStateAssignment& assignment : *states) {
    assignment.line = in->Signed();
    assignment.state = in->Word();
    assignment.value = in->Word();
  }
}

void ReadPass(Reader* in, EffectPass* pass) {
  pass->line = in->Signed();
  pass->name = in->Text();
  pass->vertexShader = in->Word();
  pass->pixelShader = in->Word();
  pass->defines.resize(in->Count());
  for (EffectDefine& define : pass->defines) {
    define.name = in->Text();
    define.value = in->Signed();
  }
  ReadStates(in, &pass->states);
}

void ReadBody(Reader* in, EffectDescription* effect) {
  effect->sourceName = in->Text();
  effect->parameters.resize(in->Count());
  for (EffectParameter& parameter : effect->parameters) ReadParameter(in, &parameter);
  effect->samplers.resize(in->Count());
  for (EffectSampler& sampler : effect->samplers) {
    sampler.line = in->Signed();
    sampler.type = static_cast<EffectSamplerType>(in->Word());
    sampler.name = in->Text();
    sampler.stage = in->Word();
    ReadStates(in, &sampler.states);
  }
  effect->shaders.resize(in->Count());
  for (EffectShader& shader : effect->shaders) {
    shader.line = in->Signed();
    shader.stage = static_cast<EffectShaderStage>(in->Word());
    shader.name = in->Text();
    shader.source = in->Text();
  }
  effect->techniques.resize(in->Count());
  for (EffectTechnique& technique : effect->techniques) {
    technique.line = in->Signed();
    technique.name = in->Text();
    technique.passes.resize(in->Count());
    for (EffectPass& pass : technique.passes) ReadPass(in, &pass);
  }
}

}  // namespace

std::string EffectBinary::Write(const EffectDescription& effect) {
  Writer out;
  // The magic goes in as raw bytes with no length before it, as Magic compares it in place.
  out.Bytes().append(kMagic, sizeof kMagic);
  out.Word(kVersion);
  out.Text(effect.sourceName);
  out.Word(static_cast<uint32_t>(effect.parameters.size()));
  for (const EffectParameter& parameter : effect.parameters) WriteParameter(&out, parameter);
  out.Word(static_cast<uint32_t>(effect.samplers.size()));
  for (const EffectSampler& sampler : effect.samplers) {
    out.Signed(sampler.line);
    out.Word(static_cast<uint32_t>(sampler.type));
    out.Text(sampler.name);
    out.Word(sampler.stage);
    WriteStates(&out, sampler.states);
  }
  out.Word(static_cast<uint32_t>(effect.shaders.size()));
  for (const EffectShader& shader : effect.shaders) {
    out.Signed(shader.line);
    out.Word(static_cast<uint32_t>(shader.stage));
    out.Text(shader.name);
    out.Text(shader.source);
  }
  out.Word(static_cast<uint32_t>(effect.techniques.size()));
  for (const EffectTechnique& technique : effect.techniques) {
    out.Signed(technique.line);
    out.Text(technique.name);
    out.Word(static_cast<uint32_t>(technique.passes.size()));
    for (const EffectPass& pass : technique.passes) WritePass(&out, pass);
  }
  return out.Bytes();
}

// Messages are appended to what errors already holds, and the effect is left empty on every false
// return.
bool EffectBinary::Read(const void* data, size_t size, EffectDescription* effect, std::string* errors) {
  Reader in(data, size);
  *effect = EffectDescription();
  if (!in.Magic()) {
    *errors += "not a compiled effect\n";
    return false;
  }
  uint32_t version = in.Word();
  // Good is asked first because a file cut inside the version yields 0, which would otherwise be
  // taken for a version number. Such a file goes on to be reported as cut short.
  if (in.Good() && version != kVersion) {
    *errors += "compiled effect of version " + std::to_string(version) + "; this program reads version " +
               std::to_string(kVersion) + "\n";
    return false;
  }
  ReadBody(&in, effect);
  // Bytes left over are refused as well as missing ones, so the lists must account for the data
  // exactly.
  if (!in.Good() || !in.AtEnd()) {
    *errors += in.Good() ? "compiled effect has bytes after its end\n" : "compiled effect is cut short\n";
    *effect = EffectDescription();
    return false;
  }
  // Parsing shows only that the bytes are there: types and stages are cast from plain words with
  // no range test, so the description still has to pass the checker.
  if (!EffectChecker::Check(*effect, errors)) {
    *effect = EffectDescription();
    return false;
  }
  return true;
}
