// What the rest of the system knows of an extension type: its key, the node
// types it may be attached to, and its factory.
#pragma once

class NodeGfx;

class GfxTypeDesc {
 public:
  static const int MaxParents = 20;
  static const int ParentNameSize = 64;

  GfxTypeDesc() = default;
  GfxTypeDesc(const GfxTypeDesc&) = delete;
  GfxTypeDesc& operator=(const GfxTypeDesc&) = delete;
  ~GfxTypeDesc() = default;

  // The value of the "Type" element inside "GFX".
  virtual const char* GetKey() { return ""; }
  // The i-th allowed parent key; null outside 0..count-1.
  virtual const char* GetParentName(int i);
  virtual int GetParentCount() { return parentCount_; }
  // Appends an allowed parent key (cut to 63 characters); false once 20 are held.
  virtual bool AddParent(const char* key);
  // Whether a node may hold more than one extension of the type.
  virtual bool AllowsMultiple() { return false; }
  virtual const char* GetGuiFile() { return ""; }
  virtual const char* GetDialogId() { return ""; }
  // Allocates the extension and runs its constructor; attaching is the caller's.
  virtual NodeGfx* Create() { return nullptr; }
  virtual NodeGfx* Clone(NodeGfx* source) { return nullptr; }
  // Copies the type's parameters between two extensions of the type.
  virtual void CopyParams(NodeGfx* source, NodeGfx* destination) {}

 private:
  int parentCount_ = 0;
  char parentNames_[MaxParents][ParentNameSize] = {};
};
