/*
 * Follows the light lists that a frame fills and Present empties, without a Direct3D device behind
 * them. The lists, the ambient colour and the frame parity live in RenderDevice. Until a light
 * call is made in a frame, the getters answer with default lighting; after one, they report what
 * was stored. Several tests fill the output record with 9 beforehand, so a field that still reads
 * 9 was not written.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderDevice.h"

namespace {

// The same x, y, z goes into both position and direction, so one helper serves both kinds of
// light.
LightRecord Light(float grey, float x, float y, float z, float range) {
  return {grey, grey, grey, 1, x, y, z, x, y, z, range, 0, 0};
}

struct FrameLights : ::testing::Test {
  std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
  void EndFrame() { device->Present(nullptr, nullptr, nullptr, nullptr); }
};

TEST_F(FrameLights, UnsetListsReadAsTheDefaultLighting) {
  LightRecord ambient = Light(9, 9, 9, 9, 9);
  device->GetAmbientLight(ambient);
  EXPECT_FLOAT_EQ(0.2f, ambient.r);
  EXPECT_FLOAT_EQ(1.0f, ambient.a);
  // The ambient getter writes the colour and leaves the position alone.
  EXPECT_FLOAT_EQ(9.0f, ambient.positionX);
  EXPECT_EQ(1, device->GetDirectionalLightCount());
  EXPECT_EQ(0, device->GetPointLightCount());
  LightRecord light = Light(9, 9, 9, 9, 9);
  device->GetDirectionalLight(light, 0);
  EXPECT_FLOAT_EQ(0.8f, light.g);
  EXPECT_FLOAT_EQ(0.5f, light.directionZ);
  EXPECT_FLOAT_EQ(9.0f, light.range);
}

TEST_F(FrameLights, CountsFollowWhatTheFramePushed) {
  struct Case {
    bool ambient;
    int directional, point;
    int expectedDirectional, expectedPoint;
    bool defaultDirectional;
  };
  // A light call of one kind ends the defaults for the frame, but the default directional light
  // stays when only the ambient was set. Each list holds 32 lights, so 35 point lights count as
  // 32.
  const Case cases[] = {
      {true, 0, 0, 1, 0, true},      // ambient only: the default directional light
      {false, 40, 0, 32, 0, false},  // the 33rd and later are ignored
      {false, 0, 3, 0, 3, false},    // point lights only: no directional light
      {true, 2, 35, 2, 32, false},
  };
  for (const Case& c : cases) {
    if (c.ambient) device->SetAmbientLight(Light(0.4f, 0, 0, 0, 0));
    for (int i = 0; i < c.directional; ++i) device->AddDirectionalLight(Light(0.1f * i, 0, 0, 1, 0));
    for (int i = 0; i < c.point; ++i) device->AddPointLight(Light(0.3f, float(i), 0, 0, 5.0f + i));
    EXPECT_EQ(c.expectedDirectional, device->GetDirectionalLightCount());
    EXPECT_EQ(c.expectedPoint, device->GetPointLightCount());
    LightRecord light = {};
    // Light i has grey 0.1 * i, so index 1 is read where there are several and must give 0.1. With
    // no directional light the record keeps its zeros.
    device->GetDirectionalLight(light, c.expectedDirectional > 1 ? 1 : 0);
    EXPECT_FLOAT_EQ(c.defaultDirectional ? 0.8f : (c.directional ? 0.1f : 0.0f), light.r);
    // Empties the lists, so the next case starts from nothing.
    EndFrame();
  }
}

TEST_F(FrameLights, ListsKeepOnlyTheFieldsOfTheirKind) {
  device->AddDirectionalLight({0.5f, 0.6f, 0.7f, 1, 4, 5, 6, 0, -1, 0, 20, 3, 9});
  device->AddPointLight({0.1f, 0.2f, 0.3f, 1, 4, 5, 6, 0, -1, 0, 20, 3, 9});
  // Zeroed records: a field that reads 0 although 4, 9 or 20 was passed in did not come through
  // the list.
  LightRecord directional = {}, point = {};
  device->GetDirectionalLight(directional, 0);
  device->GetPointLight(point, 0);
  EXPECT_FLOAT_EQ(0.6f, directional.g);
  EXPECT_FLOAT_EQ(-1.0f, directional.directionY);
  EXPECT_FLOAT_EQ(0.0f, directional.positionX);
  EXPECT_FLOAT_EQ(0.0f, directional.range);
  EXPECT_FLOAT_EQ(3.0f, directional.reserved);
  EXPECT_FLOAT_EQ(0.0f, directional.reserved2);
  EXPECT_FLOAT_EQ(5.0f, point.positionY);
  EXPECT_FLOAT_EQ(20.0f, point.range);
  EXPECT_FLOAT_EQ(0.0f, point.directionY);
  EXPECT_FLOAT_EQ(0.0f, point.reserved2);
}

TEST_F(FrameLights, PresentEmptiesTheListsAndTheAmbientReadsGreyUntilTheNextLightCall) {
  device->SetAmbientLight(Light(0.7f, 0, 0, 0, 0));
  device->AddPointLight(Light(0.3f, 1, 2, 3, 4));
  EndFrame();
  LightRecord ambient = {};
  device->GetAmbientLight(ambient);
  EXPECT_FLOAT_EQ(0.2f, ambient.r);
  EXPECT_EQ(0, device->GetPointLightCount());
  // The ambient colour survives Present and is merely hidden. A light call of another kind brings
  // 0.7 back, and also ends the default directional light, hence the count of 0 below.
  device->AddPointLight(Light(0.3f, 1, 2, 3, 4));
  device->GetAmbientLight(ambient);
  EXPECT_FLOAT_EQ(0.7f, ambient.r);
  EXPECT_EQ(1, device->GetPointLightCount());
  EXPECT_EQ(0, device->GetDirectionalLightCount());
}

TEST_F(FrameLights, IndicesOutsideTheListsLeaveTheRecordUntouched) {
  device->AddDirectionalLight(Light(0.5f, 0, 0, 1, 0));
  LightRecord light = Light(9, 9, 9, 9, 9);
  // 32 is the first index past a full list, since valid ones run from 0 to 31.
  device->GetDirectionalLight(light, 32);
  device->GetPointLight(light, -1);
  EXPECT_FLOAT_EQ(9.0f, light.r);
}

TEST_F(FrameLights, PresentIfOddFramePresentsOnlyAfterAnOddNumberOfPresents) {
  struct Case {
    int presents;
    int parityBefore;
  };
  // Each Present flips the parity, so after 1, 2 and 3 presents it is 1, 0 and 1.
  const Case cases[] = {{1, 1}, {2, 0}, {3, 1}};
  for (const Case& c : cases) {
    device->frameParity = 0;
    for (int i = 0; i < c.presents; ++i) EndFrame();
    EXPECT_EQ(c.parityBefore, device->frameParity);
    // Added after the presents, since those would have emptied the list.
    device->AddPointLight(Light(0.3f, 1, 2, 3, 4));
    EXPECT_EQ(0, device->PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, device->frameParity);
    EXPECT_EQ(1, device->GetPointLightCount()) << "the extra present leaves the lights alone";
    // The parity is now even, so this second call has nothing to present and must leave it at 0.
    EXPECT_EQ(0, device->PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, device->frameParity);
  }
}

}  // namespace
