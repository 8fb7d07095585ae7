// Feeds arbitrary bytes to the GUI's three layout-file readers, each reading
// the same file, under the root skinned with the shipped skin and a parent
// window for the panels and collectors. Whatever the file holds, reading it
// must neither crash nor write out of bounds, and every widget made must
// sit under the root.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Every widget below the root has its parent's link back.
void CheckTree(BaseWidget* widget) {
  for (BaseWidget* child : widget->children) {
    if (child->GetParent() != widget) abort();
    CheckTree(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = test::FuzzTempPath("layout-fuzz-");
  static bool started = [] {
    // Images are looked for in the archive, which a fuzzer has none of, so
    // an image path costs no texture slot.
    g_TextureManager.SetPacked(true);
    g_GuiRoot.Init(TESSARY_GUI_SKIN);
    return true;
  }();
  if (!started || !test::WriteFuzzInput(path, data, size)) return 0;
  g_GuiRoot.DeleteAll();
  g_GuiRoot.AddWindow("parent", 10, 10, 600, 400);
  g_GuiRoot.LoadWindowFile(path.c_str());
  g_GuiRoot.LoadPanelFile(path.c_str(), "parent");
  g_GuiRoot.LoadRolloutCollectorFile(path.c_str(), "parent");
  CheckTree(&g_GuiRoot);
  return 0;
}
