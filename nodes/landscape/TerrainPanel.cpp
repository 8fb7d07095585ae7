// The terrain's panel "IDD_Terra": texture layers, the brush size and the
// tool, the grid rebuild from four boxes, and the fog. Its actions are the
// editing tools'.
#include <cstdio>

#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/Terrain.h"
#include "scene/NodePanel.h"

namespace {

const char kPanelId[] = "IDD_Terra";
const char kLayerList[] = "IDTR_TexList";
const char kBrushList[] = "IDTR_BrushSz";
// The position in this list is the brushIndex that the selection sets.
const char* const kBrushNames[] = {"1x1", "3x3", "5x5", "7x7"};
// The position is the tool number held in toolMode; the order here decides which tool a box
// chooses.
const char* const kToolBoxes[] = {"IDTR_Up", "IDTR_Dn", "IDTR_Paint"};
// Red, green, blue: the position is the channel number given to SetFogChannel, and ReadPanel lists
// the colour in the same order.
const char* const kFogSliders[] = {"IDTR_FGR", "IDTR_FGG", "IDTR_FGB"};
const char kFogSwatch[] = "IDTR_FGCLR";
const char kFogBox[] = "IDTR_fgEnable";
const char kFogDistance[] = "IDTR_fgDist";
const char kCountX[] = "IDNE_ClX", kCountZ[] = "IDNE_ClZ";
const char kSizeX[] = "IDNE_SzX", kSizeZ[] = "IDNE_SzZ";

void ShowNumber(const char* widgetId, const char* format, double value) {
  char text[32];
  snprintf(text, sizeof text, format, value);
  g_GuiRoot.SetTextById(widgetId, text);
}

void ShowCount(const char* widgetId, int value) {
  char text[16];
  snprintf(text, sizeof text, "%i", value);
  g_GuiRoot.SetTextById(widgetId, text);
}

// Empty text or text that doesn't start with a number gives 0, which OnRebuildPressed takes as a
// reason not to rebuild. Parsing stops at the first other character, so "12abc" reads as 12.
int ReadCount(const char* widgetId) {
  int value = 0;
  return sscanf(g_GuiRoot.GetTextById(widgetId), "%d", &value) == 1 ? value : 0;
}

float ReadSize(const char* widgetId) {
  float value = 0;
  return sscanf(g_GuiRoot.GetTextById(widgetId), "%f", &value) == 1 ? value : 0.0f;
}

}  // namespace

void Terrain::OnPanelEvent() {
  // The press is tested first, so AddLayer runs only on a press, and the lists are filled again
  // only if it reports success.
  if (IsPanelPressed("IDTR_Add") && AddLayer()) FillPanelLists();
  // Layer 0 is not in the list and can't be reloaded from here.
  if (IsPanelPressed("IDTR_Load") && currentLayer >= 1 && currentLayer < layerCount) {
    ReloadLayer();
    FillPanelLists();
  }
  if (IsPanelPressed("IDTR_Del")) {
    DeleteLayer();
    FillPanelLists();
  }
  // A selection outside the saved layers leaves no current layer.
  if (g_GuiRoot.IsEvent(kLayerList, kEventSelectionChanged)) {
    // The list starts with layer 1, so row 2 is layer 3, which is accepted only when layerCount is
    // at least 4.
    const int layer = g_GuiRoot.GetSelectionById(kLayerList) + 1;
    currentLayer = layer >= 1 && layer < layerCount ? layer : -1;
    FillPanelLists();
  }
  if (g_GuiRoot.IsEvent(kBrushList, kEventListChosen) ||
      g_GuiRoot.IsEvent(kBrushList, kEventSelectionChanged))
    brushIndex = g_GuiRoot.GetSelectionById(kBrushList);
  for (int tool = 0; tool < 3; ++tool) OnToolBox(kToolBoxes[tool], tool);
  if (IsPanelPressed("IDTR_ReBuild")) OnRebuildPressed();
  for (int channel = 0; channel < 3; ++channel) {
    if (g_GuiRoot.IsEvent(kFogSliders[channel], kEventValueChanged))
      SetFogChannel(channel, g_GuiRoot.GetValueById(kFogSliders[channel]));
  }
  if (g_GuiRoot.IsEvent(kFogSwatch, kEventDoubleClick))
    g_GuiRoot.OpenColorPicker(fogColor.r, fogColor.g, fogColor.b, fogColor.a);
  if (IsPanelPressed(kFogBox)) ToggleFog();
  // The distance is taken over on Enter, not while the text is being typed.
  if (g_GuiRoot.IsEvent(kFogDistance, kEventEnter)) SetFogDistance(g_GuiRoot.GetTextById(kFogDistance));
}

void Terrain::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(kPanelId, show != 0);
  // Hiding needs nothing more; the lists and boxes are brought up to date on each opening instead.
  if (!show) return;
  FillPanelLists();
  ShowGridBoxes();
  g_GuiRoot.SetStyleById(kCountX, EditBox::kUnsignedInteger);
  g_GuiRoot.SetStyleById(kCountZ, EditBox::kUnsignedInteger);
  g_GuiRoot.SetStyleById(kSizeX, EditBox::kUnsignedDecimal);
  g_GuiRoot.SetStyleById(kSizeZ, EditBox::kUnsignedDecimal);
  ShowNumber(kFogDistance, "%4.3f", fgDistance);
  g_GuiRoot.SetStyleById(kFogDistance, EditBox::kUnsignedDecimal);
}

// Data flows from the terrain to the widgets here, despite the name: the tool boxes, fog sliders,
// swatch and fog box are set from the current state.
void Terrain::ReadPanel() {
  ShowTools();
  const float channels[3] = {fogColor.r, fogColor.g, fogColor.b};
  // Colour channels are scaled by 100 before they become slider positions, so 0.5 goes in as 50.
  for (int channel = 0; channel < 3; ++channel)
    g_GuiRoot.SetValueById(kFogSliders[channel], SliderPosition(channels[channel] * 100.0f));
  g_GuiRoot.SetColorById(kFogSwatch, fogColor.r, fogColor.g, fogColor.b, 1.0f);
  g_GuiRoot.SetCheckedById(kFogBox, isFogged ? 1 : 0);
}

// Clears both lists before adding, so it can be called after any change without doubling entries.
// Callers change the layers or currentLayer first, since the selection, picture and name are taken
// from them.
void Terrain::FillPanelLists() {
  g_GuiRoot.ClearItemsById(kLayerList);
  for (int layer = 1; layer < layerCount; ++layer) g_GuiRoot.AddItemById(kLayerList, layers[layer].TexName);
  // Undoes the + 1 of the selection handler: layer 3 is row 2.
  g_GuiRoot.SetSelectionById(kLayerList, currentLayer - 1);
  g_GuiRoot.ClearItemsById(kBrushList);
  for (const char* name : kBrushNames) g_GuiRoot.AddItemById(kBrushList, name);
  g_GuiRoot.SetSelectionById(kBrushList, brushIndex);
  // currentLayer may be -1, so it is checked before it indexes layers; without a layer the picture
  // gets an empty handle.
  const bool hasLayer = currentLayer >= 1 && currentLayer < layerCount;
  g_GuiRoot.SetImageById("IDTR_Tex", hasLayer ? layers[currentLayer].texture : TextureHandle());
  g_GuiRoot.SetTextById("IDTR_Load", hasLayer ? layers[currentLayer].TexName : "Not Loaded");
}

// The box itself flips on the press, before its release reaches here, so
// the choice follows the tool mode the boxes showed, not the flipped box.
void Terrain::OnToolBox(const char* boxId, int tool) {
  if (!IsPanelPressed(boxId)) return;
  // Pressing the active tool's box switches the tool off. With toolMode 1, box 1 gives -1 and box
  // 2 gives 2.
  ChooseTool(toolMode == tool ? -1 : tool);
  // Sets all three boxes again, which unchecks the box of the tool that was active before.
  ShowTools();
}

// Counts 2..513 and sizes above 0 only; the boxes show what the grid is.
void Terrain::OnRebuildPressed() {
  const int newNumX = ReadCount(kCountX), newNumZ = ReadCount(kCountZ);
  const float newSizeX = ReadSize(kSizeX), newSizeZ = ReadSize(kSizeZ);
  // A zero in one box is enough to leave the grid alone.
  if (newNumX != 0 && newNumZ != 0 && newSizeX != 0 && newSizeZ != 0)
    RebuildGrid(newNumX, newNumZ, newSizeX, newSizeZ);
  // Runs whether or not the grid was rebuilt, so text that was not accepted is replaced by the
  // current values.
  ShowGridBoxes();
}

void Terrain::ShowTools() {
  // At most one box ends up checked, and none when toolMode is -1.
  for (int tool = 0; tool < 3; ++tool) g_GuiRoot.SetCheckedById(kToolBoxes[tool], toolMode == tool ? 1 : 0);
}

void Terrain::ShowGridBoxes() {
  ShowCount(kCountX, NumX);
  ShowCount(kCountZ, NumZ);
  ShowNumber(kSizeX, "%4.2f", sizeX);
  ShowNumber(kSizeZ, "%4.2f", sizeZ);
}
