/*
 * Hides a terrain node through an extension attached to it: AttachTo stores the node and raises
 * its hidden flag, Release lowers the flag on the stored node, and one shared descriptor creates
 * and clones the extensions and names their panel.
 */
#include "nodes/landscape/TerraHide.h"

#include "gui/GuiRoot.h"
#include "scene/GfxTypeDesc.h"
#include "scene/SceneNode.h"

namespace {

class TerraHideType : public GfxTypeDesc {
 public:
  TerraHideType() { AddParent("Terrain"); }
  const char* GetKey() override { return "TerraHide"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_TerraHide_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_TerraHide"; }
  NodeGfx* Create() override { return NewGfx<TerraHide>(); }
  NodeGfx* Clone(NodeGfx* source) override {
    TerraHide* copy = NewGfx<TerraHide>();
    *copy = *static_cast<TerraHide*>(source);
    return copy;
  }
};

TerraHideType type;

}  // namespace

GfxTypeDesc* TerraHide::Descriptor() { return &type; }

GfxTypeDesc* TerraHide::GetDescriptor() { return &type; }

void TerraHide::AttachTo(SceneNode* node) {
  parent = node;
  // A null node is only stored, which makes a later Release do nothing.
  if (node) node->hidden = true;
}

void TerraHide::OpenPanel(int show) { g_GuiRoot.SetVisibleById("IDD_TerraHide", show != 0); }

// Shows the terrain again, even while another TerraHide stays attached.
void TerraHide::Release() {
  if (parent) parent->hidden = false;
}
