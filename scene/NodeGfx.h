// The base of every extension type: the links to the gizmo and to the node it
// is attached to, and the fixed table of operations every extension type is
// driven through. There is no virtual destructor: an extension is released
// through Release, then destroyed and freed by DestroyGfx.
#pragma once

#include <new>

#include "scene/MouseStep.h"

class GfxTypeDesc;
class SceneNode;
class TextFileWriter;
class TiXmlElement;
class TransformGizmo;

class NodeGfx {
 public:
  NodeGfx() = default;
  NodeGfx(const NodeGfx&) = default;
  NodeGfx& operator=(const NodeGfx&) = default;
  ~NodeGfx() = default;

  virtual void SetSelected(bool selected);
  virtual void Save(TextFileWriter& writer) {}
  virtual void Load(const TiXmlElement* properties) {}
  virtual void AttachTo(SceneNode* node) {}
  virtual void Update(float dt, int code) {}
  virtual void Render(float dt, int level) {}
  virtual void SetGizmo(TransformGizmo* gizmo);
  virtual void ApplyGizmo() {}
  virtual void SyncGizmo() {}
  virtual void OnPanelEvent() {}
  virtual void OpenPanel(int show) {}
  virtual void ReadPanel() {}
  virtual void OnEditorMouse(const MouseStep& step) {}
  virtual void OnEditorKeys() {}
  virtual void BeginPlay() {}
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void EndPlay() {}
  virtual void Release() {}
  virtual GfxTypeDesc* GetDescriptor();

  // The SyncGizmo of types with no transform the gizmo could move.
  void DisableGizmo();

  TransformGizmo* gizmo = nullptr;
  bool editorBusy = false;
  // Set by the type's AttachTo; the render queue draws the extension only
  // while this node is visible.
  SceneNode* parent = nullptr;
  bool selected = false;

  // Set by NewGfx: ends the life of the extension as the type it was made as.
  // Copying an extension never copies it: each object keeps its own.
  struct Destroyer {
    Destroyer() = default;
    Destroyer(const Destroyer&) {}
    Destroyer& operator=(const Destroyer&) { return *this; }
    void (*function)(NodeGfx* extension) = nullptr;
  } destroy;
};

// Allocates and constructs an extension of the type; DestroyGfx frees it.
template <class T>
T* NewGfx() {
  T* extension = new (::operator new(sizeof(T))) T();
  extension->destroy.function = [](NodeGfx* base) {
    T* typed = static_cast<T*>(base);
    typed->T::~T();
    ::operator delete(typed);
  };
  return extension;
}

// Release, then member clean-up and freeing.
void DestroyGfx(NodeGfx* extension);
