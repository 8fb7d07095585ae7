// The base of every node type: identity, start flags, transform, bounding box,
// editor links and the extension list, and the fixed table of operations the
// scene manager, the scene files, the render queue and the editor drive every
// type through. There is no virtual destructor: a node is released through
// Release, then destroyed and freed by DestroyNode.
#pragma once

#include <new>
#include <vector>

#include "engine/render/BoundingBox.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/MouseStep.h"
#include "scene/NodeCommand.h"

class NodeGfx;
class NodeTypeDesc;
class TextFileWriter;
class TiXmlElement;
class TransformGizmo;

class SceneNode {
 public:
  SceneNode();
  SceneNode(const SceneNode&) = default;
  SceneNode& operator=(const SceneNode&) = default;
  ~SceneNode() = default;

  virtual void SetSelected(bool selected);
  virtual void Init() {}
  virtual void ApplyProperties() {}
  virtual void SaveProperties(TextFileWriter& writer) {}
  virtual void LoadProperties(const TiXmlElement* properties) {}
  virtual void Render(float dt, int level) {}
  virtual void RenderGfx();
  virtual void Update(float dt, int code);
  virtual const char* GetName();
  virtual void SetName(const char* name);
  virtual const char* GetTreePath();
  virtual void SetTreePath(const char* treePath);
  virtual void SetVisible(bool visible);
  virtual bool IsVisible();
  virtual void SetActive(bool active);
  virtual bool IsActive();
  virtual void SetUpdateEnabled(bool enabled);
  virtual bool IsUpdateEnabled();
  virtual void SetGizmo(TransformGizmo* gizmo);
  virtual void ApplyGizmo() {}
  // Disables the linked gizmo: types that can be moved put their transform
  // into it instead.
  virtual void SyncGizmo();
  virtual void OnPanelEvent() {}
  virtual void OpenPanel(int show) {}
  virtual void ReadPanel() {}
  virtual void OnEditorMouse(const MouseStep& step) {}
  virtual void OnEditorKeys() {}
  virtual void SetPosition(float px, float py, float pz);
  virtual void Move(float dx, float dy, float dz);
  virtual void Rotate(float ax, float ay, float az);
  virtual void Scale(float a, float b, float c);
  virtual void BeginPlay() {}
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void EndPlay() {}
  virtual bool CanDragCopy();
  virtual void HandleCommand(const char* command, int argCount, const CommandArg* args);
  virtual void Release() {}
  virtual NodeTypeDesc* GetDescriptor();

  int renderOrder = 0;
  TransformGizmo* gizmo = nullptr;
  bool editorBusy = false;
  bool ActiveOnStartUp = true;
  bool ShowOnStartUp = true;
  bool visible = true;
  bool active = false;
  bool updateEnabled = true;
  float x = 0, y = 0, z = 0;
  D3DXMATRIX meshMatrix;
  float sx = 1, sy = 1, sz = 1;
  D3DXMATRIX rotation;
  bool notSaved = false;
  // Types rebuild their world matrix and box while this is above 0.
  int transformDirty = 2;
  char TreePath[256] = {};
  char Name[256] = {};
  // The editor draws the selected node's box only when both are set.
  bool boxMeaningful = true;
  bool boxShown = true;
  BoundingBox box;
  D3DXMATRIX world;
  bool hidden = false;
  bool freeToMove = true;
  bool selected = false;
  std::vector<SceneNode*> children;
  std::vector<NodeGfx*> extensions;

  // Set by NewNode: ends the life of the node as the type it was made as.
  // Copying a node never copies it: each object keeps its own.
  struct Destroyer {
    Destroyer() = default;
    Destroyer(const Destroyer&) {}
    Destroyer& operator=(const Destroyer&) { return *this; }
    void (*function)(SceneNode* node) = nullptr;
  } destroy;
};

// Allocates and constructs a node of the type; DestroyNode frees it.
template <class T>
T* NewNode() {
  T* node = new (::operator new(sizeof(T))) T();
  node->destroy.function = [](SceneNode* base) {
    T* typed = static_cast<T*>(base);
    typed->T::~T();
    ::operator delete(typed);
  };
  return node;
}

// Release, then member clean-up and freeing; the extensions are the caller's.
void DestroyNode(SceneNode* node);
