/*
 * Marks a node for mirroring purely through its membership in a named group: AttachTo adds the
 * node and Release removes it. It adds no fields or drawing of its own, and the panel is only
 * shown or hidden.
 */
#include "nodes/landscape/Reflection.h"

#include "gui/GuiRoot.h"
#include "nodes/landscape/WaterReflection.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NamedGroups.h"

namespace {

class ReflectionType : public GfxTypeDesc {
 public:
  ReflectionType() {
    // These are type keys, so the spelling has to stay as it is.
    for (const char* node : {"Model", "Terrain", "ParticaleEmmiter", "ParticaleBoxEmmiter",
                             "ParticaleModelEmmiter", "ParticaleModelBoxEmmiter", "BillBoards"})
      AddParent(node);
  }
  const char* GetKey() override { return "Reflection"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_Reflection_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Reflection"; }
  NodeGfx* Create() override { return NewGfx<Reflection>(); }
  NodeGfx* Clone(NodeGfx* source) override {
    Reflection* copy = NewGfx<Reflection>();
    *copy = *static_cast<Reflection*>(source);
    return copy;
  }
};

ReflectionType type;

}  // namespace

GfxTypeDesc* Reflection::Descriptor() { return &type; }

GfxTypeDesc* Reflection::GetDescriptor() { return &type; }

// A null node only clears parent, and Release then has nothing to remove.
void Reflection::AttachTo(SceneNode* node) {
  parent = node;
  if (node) NamedGroups::Instance().Add(node, WaterReflection::Group);
}

void Reflection::SyncGizmo() { DisableGizmo(); }

void Reflection::OpenPanel(int show) { g_GuiRoot.SetVisibleById("IDD_Reflection", show != 0); }

// Finds the group member through parent, so parent must still point to the live node here.
void Reflection::Release() {
  if (parent) NamedGroups::Instance().Remove(parent, WaterReflection::Group);
}
