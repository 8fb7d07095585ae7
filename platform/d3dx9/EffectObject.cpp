// Life, handles, descriptions and parameter values of an effect.
#include "platform/d3dx9/EffectObject.h"

#include "platform/system/FloatToInteger.h"

// The device is made current first because Build compiles GLSL. When a pass fails, Release drops
// the only reference and so deletes the effect with the programs it already has; the caller keeps
// just the messages in *errors.
EffectObject* EffectObject::Create(IDirect3DDevice9* device, EffectDescription description,
                                   std::string* errors) {
  MakeDeviceCurrent(device);
  EffectObject* effect = new EffectObject(device, std::move(description));
  if (!effect->Build(errors)) {
    effect->Release();
    return nullptr;
  }
  return effect;
}

// The argument is empty after the move, so values_ and samplerStates_ are built from the stored
// description_. The handles are indexed last, in the body, because they are addresses of strings
// that must already be in their final place.
EffectObject::EffectObject(IDirect3DDevice9* device, EffectDescription description)
    : device_(device),
      description_(std::move(description)),
      values_(description_.parameters),
      samplerStates_(description_) {
  device_->AddRef();
  IndexHandles();
}

// The hook goes first, so the device no longer holds a pointer to an effect that is going away.
// The programs are cleared by hand while the device is current and still referenced; left to
// member destruction, they would go only after the device's reference was dropped.
EffectObject::~EffectObject() {
  RemoveProgramHook(device_, this);
  MakeDeviceCurrent(device_);
  programs_.clear();
  device_->Release();
}

// The count is copied to a local because no member may be read after delete this.
ULONG EffectObject::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Every pass is compiled now, so that GLSL errors come back from creation.
bool EffectObject::Build(std::string* errors) {
  bool built = true;
  for (const EffectTechnique& technique : description_.techniques) {
    programs_.emplace_back();
    for (const EffectPass& pass : technique.passes) {
      programs_.back().emplace_back(new EffectPassProgram(description_, technique, pass));
      // The call stands to the left of &&, so a pass is built even after an earlier one failed,
      // and *errors collects the messages of all passes in one go. The program is stored before it
      // is built, which keeps programs_ in step with the description's techniques and passes.
      built = programs_.back().back()->Build(&shaders_, errors) && built;
    }
  }
  return built;
}

// Fills two kinds of lookup: given_ by the address of a stored name, and the name maps by its
// text. Both point into description_, so its vectors and strings must not change after this.
// Annotations are entered by address only, since the same annotation name may stand on several
// parameters.
void EffectObject::IndexHandles() {
  for (unsigned i = 0; i < description_.parameters.size(); ++i) {
    const EffectParameter& parameter = description_.parameters[i];
    given_[parameter.name.c_str()] = {Kind::Parameter, i, 0};
    // emplace leaves an existing entry alone, so of two parameters with the same name the text
    // finds the first, while each can still be reached by its own handle.
    parameterNames_.emplace(parameter.name, i);
    for (unsigned a = 0; a < parameter.annotations.size(); ++a)
      given_[parameter.annotations[a].name.c_str()] = {Kind::Annotation, i, a};
  }
  for (unsigned i = 0; i < description_.techniques.size(); ++i) {
    given_[description_.techniques[i].name.c_str()] = {Kind::Technique, i, 0};
    techniqueNames_.emplace(description_.techniques[i].name, i);
  }
}

HRESULT EffectObject::GetDesc(D3DXEFFECT_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {"Tessary effect compiler", UINT(description_.parameters.size()),
           UINT(description_.techniques.size()), 0};
  return D3D_OK;
}

// ---- Handles --------------------------------------------------------------------

int EffectObject::ParameterIndex(D3DXHANDLE handle) const {
  if (!handle) return -1;
  auto given = given_.find(handle);
  // A handle of another kind is refused here and not tried as a name, so a technique's handle
  // can't match a parameter that happens to share its name. Only an address not found in given_ is
  // read as text, which requires it to point to a zero-terminated string.
  if (given != given_.end()) return given->second.kind == Kind::Parameter ? int(given->second.index) : -1;
  auto named = parameterNames_.find(std::string_view(handle));
  return named == parameterNames_.end() ? -1 : int(named->second);
}

// Works as ParameterIndex does, address first and then text, with the techniques' own name map.
int EffectObject::TechniqueIndex(D3DXHANDLE handle) const {
  if (!handle) return -1;
  auto given = given_.find(handle);
  if (given != given_.end()) return given->second.kind == Kind::Technique ? int(given->second.index) : -1;
  auto named = techniqueNames_.find(std::string_view(handle));
  return named == techniqueNames_.end() ? -1 : int(named->second);
}

// Takes only handles given out by GetAnnotation or GetAnnotationByName. Plain text gives null, as
// a name alone doesn't say which parameter is meant.
const EffectAnnotation* EffectObject::Annotation(D3DXHANDLE handle) const {
  auto given = handle ? given_.find(handle) : given_.end();
  if (given == given_.end() || given->second.kind != Kind::Annotation) return nullptr;
  return &description_.parameters[given->second.index].annotations[given->second.annotation];
}

// Parameters have no members or elements with handles of their own, so a parent gives null
// whatever the index.
D3DXHANDLE EffectObject::GetParameter(D3DXHANDLE parent, UINT index) {
  if (parent || index >= description_.parameters.size()) return nullptr;
  return description_.parameters[index].name.c_str();
}

D3DXHANDLE EffectObject::GetParameterByName(D3DXHANDLE parent, LPCSTR name) {
  // The name goes through ParameterIndex, so a parameter's handle is accepted here as well as its
  // text.
  int index = parent || !name ? -1 : ParameterIndex(name);
  return index < 0 ? nullptr : description_.parameters[index].name.c_str();
}

// The object has to be a parameter, by handle or by name; a technique's handle gives -1 and
// therefore null.
D3DXHANDLE EffectObject::GetAnnotation(D3DXHANDLE object, UINT index) {
  int parameter = ParameterIndex(object);
  if (parameter < 0 || index >= description_.parameters[parameter].annotations.size()) return nullptr;
  return description_.parameters[parameter].annotations[index].name.c_str();
}

D3DXHANDLE EffectObject::GetAnnotationByName(D3DXHANDLE object, LPCSTR name) {
  int parameter = ParameterIndex(object);
  if (parameter < 0 || !name) return nullptr;
  for (const EffectAnnotation& annotation : description_.parameters[parameter].annotations) {
    // Names are compared by content and the stored string's address is returned, because
    // Annotation recognises only that address and not the caller's copy.
    if (annotation.name == name) return annotation.name.c_str();
  }
  return nullptr;
}

D3DXHANDLE EffectObject::GetTechnique(UINT index) {
  return index < description_.techniques.size() ? description_.techniques[index].name.c_str() : nullptr;
}

D3DXHANDLE EffectObject::GetTechniqueByName(LPCSTR name) {
  int index = TechniqueIndex(name);
  return index < 0 ? nullptr : description_.techniques[index].name.c_str();
}

// The name in the result points into description_, so it is valid only while the effect lives.
HRESULT EffectObject::GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) {
  int index = TechniqueIndex(technique);
  if (index < 0 || !desc) return D3DERR_INVALIDCALL;
  const EffectTechnique& found = description_.techniques[index];
  *desc = {found.name.c_str(), UINT(found.passes.size()), 0};
  return D3D_OK;
}

// An unknown technique keeps the one selected before, as D3DX does.
HRESULT EffectObject::SetTechnique(D3DXHANDLE technique) {
  int index = TechniqueIndex(technique);
  if (index < 0) return D3DERR_INVALIDCALL;
  // This picks the technique for the next Begin; one already begun goes on with its own index in
  // begunTechnique_.
  technique_ = unsigned(index);
  return D3D_OK;
}

// Gives the first technique until SetTechnique succeeds, or null when the effect has none.
D3DXHANDLE EffectObject::GetCurrentTechnique() { return GetTechnique(technique_); }

// ---- Descriptions ------------------------------------------------------------------

namespace {

// Name and Semantic point to the stored strings. An empty semantic is reported as null.
D3DXPARAMETER_DESC ParameterDesc(const EffectParameter& parameter) {
  D3DXPARAMETER_DESC desc = {};
  desc.Name = parameter.name.c_str();
  desc.Semantic = parameter.semantic.empty() ? nullptr : parameter.semantic.c_str();
  desc.Elements = parameter.elements;
  desc.Annotations = UINT(parameter.annotations.size());
  // A component count of zero means an object such as a texture, which gets no rows or columns and
  // the size of a pointer.
  UINT components = EffectParameterComponents(parameter.type);
  desc.Rows = parameter.type == EffectParameterType::Float4x4 ? 4 : components ? 1 : 0;
  // Components take four bytes each, and zero elements means no array but still one value. Three
  // components in two elements give 1 row, 3 columns and 3 * 4 * 2 = 24 bytes.
  desc.Columns = parameter.type == EffectParameterType::Float4x4 ? 4 : components;
  desc.Bytes =
      (components ? components * 4 : UINT(sizeof(void*))) * (parameter.elements ? parameter.elements : 1);
  switch (parameter.type) {
    case EffectParameterType::Bool:
      desc.Class = D3DXPC_SCALAR, desc.Type = D3DXPT_BOOL;
      break;
    case EffectParameterType::Int:
      desc.Class = D3DXPC_SCALAR, desc.Type = D3DXPT_INT;
      break;
    case EffectParameterType::Float:
      desc.Class = D3DXPC_SCALAR, desc.Type = D3DXPT_FLOAT;
      break;
    case EffectParameterType::Float4x4:
      desc.Class = D3DXPC_MATRIX_ROWS, desc.Type = D3DXPT_FLOAT;
      break;
    case EffectParameterType::Texture:
      desc.Class = D3DXPC_OBJECT, desc.Type = D3DXPT_TEXTURE;
      break;
    // What is left after the scalars, the matrix and the texture is described as a float vector,
    // so a new type that is none of these needs a case of its own.
    default:
      desc.Class = D3DXPC_VECTOR, desc.Type = D3DXPT_FLOAT;
      break;
  }
  return desc;
}

D3DXPARAMETER_DESC AnnotationDesc(const EffectAnnotation& annotation) {
  D3DXPARAMETER_DESC desc = {};
  desc.Name = annotation.name.c_str();
  desc.Class = annotation.type == EffectAnnotationType::String ? D3DXPC_OBJECT : D3DXPC_SCALAR;
  // Indexed by the annotation type's value, so the order here must follow EffectAnnotationType.
  static const D3DXPARAMETER_TYPE kTypes[] = {D3DXPT_BOOL, D3DXPT_INT, D3DXPT_FLOAT, D3DXPT_STRING};
  desc.Type = kTypes[unsigned(annotation.type)];
  desc.Rows = desc.Columns = annotation.type == EffectAnnotationType::String ? 0 : 1;
  desc.Bytes = annotation.type == EffectAnnotationType::String ? UINT(sizeof(void*)) : 4;
  return desc;
}

}  // namespace

HRESULT EffectObject::GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  // Annotations are tried first because ParameterIndex answers -1 for their handles. Anything that
  // isn't an annotation handle goes on to be read as a parameter.
  if (const EffectAnnotation* annotation = Annotation(parameter)) {
    *desc = AnnotationDesc(*annotation);
    return D3D_OK;
  }
  int index = ParameterIndex(parameter);
  if (index < 0) return D3DERR_INVALIDCALL;
  *desc = ParameterDesc(description_.parameters[index]);
  return D3D_OK;
}

// ---- Values --------------------------------------------------------------------------

template <class T>
HRESULT EffectObject::WriteLinear(D3DXHANDLE parameter, const T* values, UINT count) {
  int index = ParameterIndex(parameter);
  // The count is in single values, not elements: setting two four-component vectors this way takes
  // a count of 8. Whatever values_ refuses comes back as an invalid call.
  if (index < 0 || !values_.WriteLinear(unsigned(index), values, count)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT EffectObject::WriteElements(D3DXHANDLE parameter, const float* values, UINT elements, UINT width,
                                    bool matrix) {
  int index = ParameterIndex(parameter);
  // Matrix calls demand a parameter of 16 components before values_ is asked. Vector calls skip
  // that check and leave the fit of the width to WriteElements.
  if (index < 0 || (matrix && values_.Components(unsigned(index)) != 16) ||
      !values_.WriteElements(unsigned(index), values, elements, width)) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

template <class T>
HRESULT EffectObject::ReadLinear(D3DXHANDLE parameter, T* values, UINT count) {
  int index = ParameterIndex(parameter);
  if (index < 0 || !values_.ReadLinear(unsigned(index), values, count)) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT EffectObject::SetBool(D3DXHANDLE parameter, BOOL value) { return WriteLinear(parameter, &value, 1); }
HRESULT EffectObject::SetBoolArray(D3DXHANDLE parameter, const BOOL* values, UINT count) {
  return WriteLinear(parameter, values, count);
}
HRESULT EffectObject::SetInt(D3DXHANDLE parameter, INT value) { return WriteLinear(parameter, &value, 1); }
HRESULT EffectObject::SetIntArray(D3DXHANDLE parameter, const INT* values, UINT count) {
  return WriteLinear(parameter, values, count);
}
HRESULT EffectObject::SetFloat(D3DXHANDLE parameter, float value) {
  return WriteLinear(parameter, &value, 1);
}
HRESULT EffectObject::SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) {
  return WriteLinear(parameter, values, count);
}
HRESULT EffectObject::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) {
  // The null test comes before the member's address is taken, as forming &vector->x from a null
  // pointer is undefined. Width 4 is the number of floats in a D3DXVECTOR4, and the matrix setters
  // pass 16 in the same way.
  return WriteElements(parameter, vector ? &vector->x : nullptr, 1, 4, false);
}
HRESULT EffectObject::SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) {
  return WriteElements(parameter, vectors ? &vectors->x : nullptr, count, 4, false);
}
HRESULT EffectObject::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) {
  return WriteElements(parameter, matrix ? &matrix->_11 : nullptr, 1, 16, true);
}
HRESULT EffectObject::SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) {
  return WriteElements(parameter, matrices ? &matrices->_11 : nullptr, count, 16, true);
}

HRESULT EffectObject::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) {
  int index = ParameterIndex(parameter);
  // The type is checked here, so a numeric parameter never reaches values_.SetTexture.
  if (index < 0 || description_.parameters[index].type != EffectParameterType::Texture)
    return D3DERR_INVALIDCALL;
  values_.SetTexture(unsigned(index), texture);
  return D3D_OK;
}

HRESULT EffectObject::ReadAnnotation(D3DXHANDLE handle, float* value) {
  const EffectAnnotation* annotation = Annotation(handle);
  // Bool, int and float annotations share the one float in number. *value is left alone on
  // failure, and the callers then try the handle as a parameter; for a string annotation that
  // fails too, because ParameterIndex refuses its handle.
  if (!annotation || annotation->type == EffectAnnotationType::String) return D3DERR_INVALIDCALL;
  *value = annotation->number;
  return D3D_OK;
}

HRESULT EffectObject::GetBool(D3DXHANDLE parameter, BOOL* value) {
  if (!value) return D3DERR_INVALIDCALL;
  float number;
  if (SUCCEEDED(ReadAnnotation(parameter, &number))) {
    *value = number != 0.0f;
    return D3D_OK;
  }
  HRESULT result = ReadLinear(parameter, value, 1);
  // Any nonzero value is turned into 1, so a stored 5 reads as TRUE and compares equal to it.
  if (SUCCEEDED(result)) *value = *value != 0;
  return result;
}

HRESULT EffectObject::GetInt(D3DXHANDLE parameter, INT* value) {
  if (!value) return D3DERR_INVALIDCALL;
  float number;
  if (SUCCEEDED(ReadAnnotation(parameter, &number))) {
    *value = TruncateToInteger<INT>(number);
    return D3D_OK;
  }
  return ReadLinear(parameter, value, 1);
}

HRESULT EffectObject::GetFloat(D3DXHANDLE parameter, float* value) {
  if (!value) return D3DERR_INVALIDCALL;
  if (SUCCEEDED(ReadAnnotation(parameter, value))) return D3D_OK;
  return ReadLinear(parameter, value, 1);
}

HRESULT EffectObject::GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) {
  // Unlike GetFloat, this doesn't read annotations; their handles fail in ReadLinear.
  return ReadLinear(parameter, values, count);
}

HRESULT EffectObject::GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) {
  int index = ParameterIndex(parameter);
  if (index < 0 || !vector) return D3DERR_INVALIDCALL;
  float components[4] = {0, 0, 0, 0};
  UINT count = values_.Components(unsigned(index));
  // Accepts one to four components and leaves the others zero, so a three-component value (1, 2,
  // 3) is returned as (1, 2, 3, 0). Textures and matrices are refused, which also keeps the read
  // within the array of four.
  if (count == 0 || count > 4 || !values_.ReadLinear(unsigned(index), components, count))
    return D3DERR_INVALIDCALL;
  *vector = D3DXVECTOR4(components);
  return D3D_OK;
}

HRESULT EffectObject::GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) {
  return GetMatrixArray(parameter, matrix, 1);
}

HRESULT EffectObject::GetMatrixArray(D3DXHANDLE parameter, D3DXMATRIX* matrices, UINT count) {
  int index = ParameterIndex(parameter);
  if (index < 0 || !matrices || values_.Components(unsigned(index)) != 16) return D3DERR_INVALIDCALL;
  // Matrices lie one after another as 16 floats each, so three of them are read as one run of 48
  // floats starting at _11.
  return ReadLinear(parameter, &matrices->_11, count * 16);
}

HRESULT EffectObject::GetString(D3DXHANDLE object, LPCSTR* text) {
  const EffectAnnotation* annotation = Annotation(object);
  // The text handed out belongs to the effect; the caller must not free it or keep it longer than
  // the effect.
  if (!annotation || !text || annotation->type != EffectAnnotationType::String) return D3DERR_INVALIDCALL;
  *text = annotation->text.c_str();
  return D3D_OK;
}

HRESULT EffectObject::GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) {
  int index = ParameterIndex(parameter);
  if (index < 0 || !texture || description_.parameters[index].type != EffectParameterType::Texture)
    return D3DERR_INVALIDCALL;
  *texture = values_.Texture(unsigned(index));
  // The caller gets a reference of its own and has to release it. A texture parameter with nothing
  // set succeeds with null.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}
