// The mesh emitters' editing panel: one slider per spawn value, each step
// worth a fixed amount above a floor, and the list of the scene's models.
// The two types' panels differ only in the prefix of their ids.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/GuiRoot.h"
#include "nodes/objects/PanelHelpers.h"
#include "nodes/objects/ParticaleModelEmmiter.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"

namespace {

const int kSliderEvent = 8;
// Either code makes OnPanelEvent take over the list's selection.
const int kListEvents[] = {10, 11};
const int kIdSize = 64;

// A float slider: value := position x step + floor, kept at most (or at
// least) the value of `limit` when there is one.
struct FloatSlider {
  const char* suffix;
  float SpawnSettings::*value;
  float step;
  float floor;
  // Null means the value is not limited.
  float SpawnSettings::*limit;
  bool limitIsMaximum;
};

// The cone and life rows name each other's field as their limit, so a slider stops at its
// partner's current value. The speed and size rows have no limit and are set independently of each
// other.
const FloatSlider kFloatSliders[] = {
    {"_TMSP_SL", &SpawnSettings::TimeToSpawn, 0.05f, 0.1f, nullptr, false},
    {"_MINCONE_SL", &SpawnSettings::SpawnMinConus, 1.0f, 0.0f, &SpawnSettings::SpawnMaxConus, true},
    {"_MAXCONE_SL", &SpawnSettings::SpawnMaxConus, 1.0f, 0.0f, &SpawnSettings::SpawnMinConus, false},
    {"_ISZ_SL", &SpawnSettings::InitSize, 0.25f, 0.1f, nullptr, false},
    {"_FSZ_SL", &SpawnSettings::FinalSize, 0.25f, 0.1f, nullptr, false},
    {"_MnSP_SL", &SpawnSettings::MinSpeed, 0.15f, 0.1f, nullptr, false},
    {"_MxSP_SL", &SpawnSettings::MaxSpeed, 0.15f, 0.1f, nullptr, false},
    {"_MnLf_SL", &SpawnSettings::MinTimeLife, 0.1f, 0.1f, &SpawnSettings::MaxTimeLife, true},
    {"_MxLf_SL", &SpawnSettings::MaxTimeLife, 0.1f, 0.1f, &SpawnSettings::MinTimeLife, false},
    {"_GRAV_SL", &SpawnSettings::Gravity, 0.2f, 0.0f, nullptr, false},
};

// The particles per burst: one more than the position.
const char kCountSuffix[] = "_SPNM_SL";
const int kCountRange = 40;
const char* const kConeSuffixes[] = {"_MINCONE_SL", "_MAXCONE_SL"};
// The cone rows have step 1 and floor 0, so the position is the value itself and this range is
// also the largest cone value it stands for.
const int kConeRange = 180;
const char kListSuffix[] = "_MDName";

// Builds the full id in its own buffer, cut to 63 characters if longer. Used as a temporary, its
// text lasts until the end of the call it is passed to, so the pointer must not be kept.
struct PanelId {
  PanelId(const char* prefix, const char* suffix) { snprintf(text, sizeof text, "%s%s", prefix, suffix); }
  char text[kIdSize];
};

// Position 4 of the TimeToSpawn slider gives 4 * 0.05 + 0.1 = 0.3. Position 20 of the minimum life
// gives 2.1, but with a maximum life of 1.5 the result is 1.5.
float FromPosition(const FloatSlider& slider, const SpawnSettings& spawn, int position) {
  const float value = static_cast<float>(position) * slider.step + slider.floor;
  if (!slider.limit) return value;
  const float limit = spawn.*slider.limit;
  return slider.limitIsMaximum ? std::min(value, limit) : std::max(value, limit);
}

}  // namespace

// When a limit cuts a value, the slider is not moved back here; it shows the kept value after the
// next ReadPanel.
void ParticaleModelEmmiter::OnPanelEvent() {
  const char* prefix = PanelPrefix();
  for (const FloatSlider& slider : kFloatSliders) {
    const PanelId id(prefix, slider.suffix);
    if (g_GuiRoot.IsEvent(id.text, kSliderEvent))
      spawn.*slider.value = FromPosition(slider, spawn, g_GuiRoot.GetValueById(id.text));
  }
  const PanelId count(prefix, kCountSuffix);
  // Position 0 stands for one particle, so the slider cannot ask for an empty burst.
  if (g_GuiRoot.IsEvent(count.text, kSliderEvent)) spawn.NumPerSpawn = g_GuiRoot.GetValueById(count.text) + 1;
  const PanelId list(prefix, kListSuffix);
  for (int code : kListEvents) {
    if (!g_GuiRoot.IsEvent(list.text, code)) continue;
    const int row = g_GuiRoot.GetSelectionById(list.text);
    // With no row selected the name becomes empty. A longer name is cut to fit the field and would
    // then no longer match its model in FindModel.
    snprintf(ModelName, sizeof ModelName, "%s", row >= 0 ? g_GuiRoot.GetItemById(list.text, row) : "");
  }
}

void ParticaleModelEmmiter::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0);
  if (!show) return;
  const char* prefix = PanelPrefix();
  // The ranges are set before ReadPanel places the positions within them. Only the count and the
  // cone sliders get one here.
  g_GuiRoot.SetRangeById(PanelId(prefix, kCountSuffix).text, kCountRange);
  for (const char* cone : kConeSuffixes) g_GuiRoot.SetRangeById(PanelId(prefix, cone).text, kConeRange);
  ReadPanel();
  FillModelList();
}

// Reverses FromPosition: a TimeToSpawn of 0.3 gives (0.3 - 0.1) / 0.05 = 4 steps. The count goes
// back by the 1 that OnPanelEvent adds.
void ParticaleModelEmmiter::ReadPanel() {
  const char* prefix = PanelPrefix();
  for (const FloatSlider& slider : kFloatSliders) {
    const float steps = (spawn.*slider.value - slider.floor) / slider.step;
    g_GuiRoot.SetValueById(PanelId(prefix, slider.suffix).text, SliderPosition(steps));
  }
  g_GuiRoot.SetValueById(PanelId(prefix, kCountSuffix).text, spawn.NumPerSpawn - 1);
}

void ParticaleModelEmmiter::FillModelList() {
  const PanelId list(PanelPrefix(), kListSuffix);
  // Cleared before the group is looked up, so a scene without models shows an empty list and not
  // the previous rows.
  g_GuiRoot.ClearItemsById(list.text);
  NamedGroup* models = NamedGroups::Instance().Find("Model");
  if (!models) return;
  int row = 0, chosen = -1;
  for (SceneNode* member : models->members) {
    g_GuiRoot.AddItemById(list.text, member->Name);
    // Only the first match is kept, the same model FindModel would pick. Without a match `chosen`
    // stays -1, which OnPanelEvent also treats as no selection.
    if (chosen == -1 && std::strcmp(member->Name, ModelName) == 0) chosen = row;
    ++row;
  }
  g_GuiRoot.SetSelectionById(list.text, chosen);
}
