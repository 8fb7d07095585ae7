// The camera track's panel: the path buttons, the selected key's fields as
// they are read back (a speed of 0 is 0.01, the FOV stays within 5..120)
// and the trigger names, cut to their fields.
#include <gtest/gtest.h>

#include <string>

#include "nodes/logic/CameraTrack.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// The event code a widget reports for a click.
const int kClick = 2;

class CameraTrackPanel : public test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // The camera's place and angles are static and outlive a test, so they are zeroed before the
    // track is created and its panel opened.
    ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0;
    ViewCamera::alpha = ViewCamera::betta = 0;
    track = static_cast<CameraTrack*>(CameraTrack::Descriptor()->Create());
    LoadLayout(CameraTrack::Descriptor());
    track->OpenPanel(1);
  }
  void TearDown() override {
    DestroyNode(track);
    PanelFixture::TearDown();
  }
  // One turn of the panel: the reported event is handled first, then the fields are read into the
  // track. An empty widget name matches no button and leaves just the reading.
  void Press(const char* widget) {
    Report(widget, kClick);
    track->OnPanelEvent();
    track->ReadPanel();
  }
  CameraTrack* track = nullptr;
};

TEST_F(CameraTrackPanel, KeyFieldsAreReadBackWithTheirLimits) {
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_CameraTrack"));
  EXPECT_EQ(Text("IDCT_EFOV"), "60.000");
  EXPECT_EQ(Text("IDCT_ESP"), "2.000");
  // An editable field shows style 4 here; the same field shows 1 when a handle is selected.
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDCT_ESP"), 4);
  for (const char* box : {"IDCT_Loop", "IDCT_UseTPt", "IDCT_AutoTangent", "IDCT_UseRotation"})
    EXPECT_EQ(g_GuiRoot.GetStyleById(box), 2) << box;
  struct Case {
    const char *speed, *freeze, *turn, *fov;
    float wantSpeed, wantFreeze, wantTurn, wantFov;
  };
  // Text that is no number, an empty field, infinity, NaN and a value too large for a float all
  // end at the lower limit: 0.01 for both speeds, 0 for the freeze time, 5 for the FOV.
  const Case cases[] = {
      {"0", "1", "0", "200", 0.01f, 1, 0.01f, 120},      {"1.5", "0", "2", "1", 1.5f, 0, 2, 5},
      {"3", "2.25", "0.5", "75", 3, 2.25f, 0.5f, 75},    {"fast", "", "", "wide", 0.01f, 0, 0.01f, 5},
      {"inf", "nan", "1e40", "nan", 0.01f, 0, 0.01f, 5},
  };
  for (const Case& c : cases) {
    // The FOV text differs in each row, so it is enough to name the failing case.
    SCOPED_TRACE(c.fov);
    g_GuiRoot.SetTextById("IDCT_ESP", c.speed);
    g_GuiRoot.SetTextById("IDCT_EFZ", c.freeze);
    g_GuiRoot.SetTextById("IDCT_ERSP", c.turn);
    g_GuiRoot.SetTextById("IDCT_EFOV", c.fov);
    track->ReadPanel();
    const SplinePoint& key = track->path.points[0];
    EXPECT_FLOAT_EQ(key.Speed, c.wantSpeed);
    EXPECT_FLOAT_EQ(key.FreezeTime, c.wantFreeze);
    EXPECT_FLOAT_EQ(key.RotSpeed, c.wantTurn);
    EXPECT_FLOAT_EQ(track->FOV, c.wantFov);
  }
}

TEST_F(CameraTrackPanel, ButtonsEditThePathAndTheFieldsFollowTheSelection) {
  // The offset keeps the path's own coordinates apart from the scene's: the new key must still
  // report x 10, the camera's, and not 15 or 5.
  track->path.offsetX = 5;
  ViewCamera::xc = 10;
  Press("IDCT_Add");
  // A new key brings two handles with it, so the count goes from 4 to 7 and the keys stand at
  // records 0, 3 and 6.
  ASSERT_EQ(track->path.recordCount, 4);
  EXPECT_EQ(track->path.selectedRecord, 3);
  EXPECT_FLOAT_EQ(track->path.RecordPosition(3).x, 10) << "the key lands at the camera";
  ViewCamera::zc = 10;
  Press("IDCT_Add");
  ASSERT_EQ(track->path.recordCount, 7);
  Press("IDCT_Loop");
  EXPECT_TRUE(track->path.Loped);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCT_Loop"), 1);

  // Record 1 is a handle. The selection is set directly, so the panel is opened again to refill
  // its fields.
  track->path.selectedRecord = 1;
  track->OpenPanel(1);
  EXPECT_EQ(Text("IDCT_ESP"), "");
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDCT_ESP"), 1) << "a handle's fields are read-only";
  const float handleSpeed = track->path.points[1].Speed;
  // The speed field is empty now. Reading it as on a key would store 0.01, so a handle's speed
  // must stay untouched.
  track->ReadPanel();
  EXPECT_FLOAT_EQ(track->path.points[1].Speed, handleSpeed);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCT_AutoTangent"), 0);

  // Longer than the trigger field, which keeps TrigerSize - 1 letters and the closing zero.
  const std::string longName(200, 't');
  g_GuiRoot.SetTextById("IDCT_ESTRG", "Opening");
  g_GuiRoot.SetTextById("IDCT_EETRG", longName.c_str());
  Press("");
  EXPECT_STREQ(track->cStartTriger, "Opening");
  EXPECT_EQ(std::string(track->cEndTriger), longName.substr(0, CameraTrack::TrigerSize - 1));
  track->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_CameraTrack"));
}

}  // namespace
