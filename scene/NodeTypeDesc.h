// What the rest of the system knows of a node type: its key, kind, editor
// placing, which transform parts the scene files hold, and its factory. One
// subclass per node type overrides the answers.
#pragma once

class ParamTable;
class SceneNode;

class NodeTypeDesc {
 public:
  NodeTypeDesc() = default;
  NodeTypeDesc(const NodeTypeDesc&) = delete;
  NodeTypeDesc& operator=(const NodeTypeDesc&) = delete;
  ~NodeTypeDesc() = default;

  // Whether the editor may copy nodes of the type.
  virtual bool CanDuplicate() { return true; }
  // The value of the node's "Type" element.
  virtual const char* GetKey() { return ""; }
  // "GeomObj" or "SceneController": the list a new node goes into.
  virtual const char* GetKind() { return ""; }
  // Whether the render walk draws the type's node entries during play.
  virtual bool DrawsInPlay() { return true; }
  virtual bool HasPosition() { return true; }
  virtual bool HasScale() { return true; }
  virtual bool HasRotation() { return false; }
  virtual const char* GetGuiFile() { return ""; }
  virtual const char* GetDialogId() { return ""; }
  virtual const char* GetCategory() { return "Geometry"; }
  virtual const char* GetButtonCaption() { return ""; }
  // Allocates the node, runs its constructor and then its Init.
  virtual SceneNode* Create() { return nullptr; }
  // Create, then the source copy-assigned into the new node.
  virtual SceneNode* Clone(SceneNode* source) { return nullptr; }
  virtual ParamTable* GetParamTable() { return nullptr; }
};
