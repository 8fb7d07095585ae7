// The gizmo slots of every registered node and extension type: what each
// puts into the gizmo on SyncGizmo and takes back on ApplyGizmo after the
// gizmo was moved, turned and scaled, or that it disables the gizmo. A type
// without a row here fails, so each new type states its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/NodeTypes.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/ProjTexture.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/Track.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/TransformGizmo.h"
#include "tests/support/ScreenNodeDevice.h"

namespace {

// Every registered type is created, given a gizmo and checked against the behaviour its table row
// names. A check syncs the gizmo from the object, imitates a drag, applies the gizmo and compares
// both sides. Nodes and extensions have separate tables and check methods, because an extension
// needs a parent node before it can be checked. All checks share the fixture's one gizmo, which is
// reset in place for each object so that no value carries over.
enum Hook {
  // Only the sync is checked for these; no drag follows.
  Disables,
  Untouched,  // neither syncs nor applies: the gizmo keeps what it had
  Position,
  PositionRotation,
  PositionRotationScale,
  PositionRotationAxes,  // and the three scale axes apart
  PathRecord,            // the path's selected record (record 0 after Init)
  SelectedDecal,
  RotationAtOrigin,  // turned about the origin, never moved
  ProjectedPicture,  // the picture's centre, size and angle
};

// Keys must match the registry's spelling exactly, odd spellings included. The map is a local
// static, built on the first call and then shared by the tests.
const std::map<std::string, Hook>& NodeHooks() {
  static const std::map<std::string, Hook> hooks = {
      {"Model", PositionRotationScale},
      {"BillBoards", PositionRotation},
      {"Flare", Position},
      {"ParticaleBoxEmmiter", PositionRotationAxes},
      {"ParticaleEmmiter", PositionRotation},
      {"ParticaleModelBoxEmmiter", PositionRotationAxes},
      {"ParticaleModelEmmiter", PositionRotation},
      {"Terrain", PositionRotationScale},
      {"FlatOcean", Disables},
      {"Ocean", Disables},
      {"SkyBox", RotationAtOrigin},
      {"Sun", PositionRotation},
      {"AmbientLight", Position},
      {"DirectionLight", PositionRotation},
      {"PointLight", Position},
      {"Back2D", Disables},
      {"Fade", Disables},
      {"Glow", Disables},
      {"DOF", Disables},
      {"StaticCamera", PositionRotation},
      {"CameraTrack", PathRecord},
      {"AnimatedCamera", Disables},
      {"AnimScene", PositionRotation},
      {"Track", PathRecord},
      {"Triger", Disables},
      {"DualTriger", Disables},
      {"Music", Disables},
      {"SFX", Position},
      {"Clock3D", PositionRotation},
      {"Clock2D", Disables},
      {"SaverController", Disables},
      {"Messages", Disables},
      {"X Day", Disables},
      {"BC_GameCore", Untouched},
      {"GN_GameCore", Untouched},
      {"GN_Tiled_Line", Position},
  };
  return hooks;
}

// Kept apart from the node table because the registries are separate and a key can occur in both:
// "Track" follows a path record as a node but disables the gizmo as an extension.
const std::map<std::string, Hook>& ExtensionHooks() {
  static const std::map<std::string, Hook> hooks = {
      {"Decals", SelectedDecal},
      {"Grass", Disables},
      {"GlobalShadow", Disables},
      {"TerraHide", Untouched},
      {"ProjTexture", ProjectedPicture},
      {"Reflection", Disables},
      {"PtL Flare", Disables},  // the lamp glow has no transform of its own
      {"Track", Disables},
      {"Attach", Disables},  // without a target
  };
  return hooks;
}

class GizmoHooksTest : public test::ScreenNodeDevice {
 protected:
  void SetUp() override {
    ScreenNodeDevice::SetUp();
    g_ModelManager.quiet = true;
    // SetUp runs for every test while the type registries are singletons that outlive it, so the
    // types are registered once per process.
    static bool registered = false;
    if (!registered) RegisterSceneTypes();
    registered = true;
    // A turn about z, unlike the drag's turn about y, so a comparison can tell the object's
    // rotation from the gizmo's.
    D3DXMatrixRotationZ(&turned, 0.25f);
  }

  // The gizmo as a drag leaves it: moved, turned and scaled.
  void Drag() {
    gizmo.Position += D3DXVECTOR3(1, 2, 3);
    D3DXMatrixRotationY(&gizmo.Rotation, 0.5f);
    // Three different factors show which axis a type reads: 2 comes from x and 4 from z.
    gizmo.Scale = D3DXVECTOR3(2, 3, 4);
  }

  static bool Same(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    // Compared element by element with a small tolerance, since a rotation may pick up rounding on
    // its way through the gizmo.
    for (int i = 0; i < 16; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-5f) return false;
    return true;
  }

  // Expects a fresh node. The gizmo is reset after the node is placed and before the sync, so
  // whatever the gizmo then holds was put there by SyncGizmo.
  void CheckNode(SceneNode& node, Hook hook, const std::string& key) {
    SCOPED_TRACE(key);
    node.SetGizmo(&gizmo);
    node.SetSelected(true);
    node.SetPosition(5, 6, 7);
    node.rotation = turned;
    node.sx = node.sy = node.sz = 1.5f;
    gizmo = TransformGizmo();
    // A marker that is neither the node's place nor the origin, so a sync that writes nothing can
    // be told from one that writes either.
    gizmo.Position = D3DXVECTOR3(-1, -1, -1);
    node.SyncGizmo();
    if (hook == Disables) {
      EXPECT_FALSE(gizmo.Enabled);
      return;
    }
    EXPECT_TRUE(gizmo.Enabled);
    if (hook == Untouched) {
      EXPECT_EQ(D3DXVECTOR3(-1, -1, -1), gizmo.Position) << "nothing put into the gizmo";
      Drag();
      node.ApplyGizmo();
      // The drag took the gizmo from (-1, -1, -1) to (0, 1, 2); the node must still be where it
      // was placed.
      EXPECT_EQ(D3DXVECTOR3(5, 6, 7), D3DXVECTOR3(node.x, node.y, node.z)) << "nothing taken from it";
      return;
    }
    if (hook == PathRecord) {
      // The key picks the cast because the two node types with a path are different classes, each
      // with a path member of its own. A further type with a PathRecord row needs its own branch
      // here.
      SplinePath& path =
          key == "Track" ? static_cast<Track&>(node).path : static_cast<CameraTrack&>(node).path;
      EXPECT_EQ(path.RecordPosition(0), gizmo.Position);
      Drag();
      node.ApplyGizmo();
      EXPECT_EQ(gizmo.Position, path.RecordPosition(0));
      return;
    }
    if (hook == RotationAtOrigin) {
      EXPECT_EQ(D3DXVECTOR3(0, 0, 0), gizmo.Position);
      EXPECT_TRUE(Same(turned, gizmo.Rotation));
      // The drag also moves the gizmo to (1, 2, 3). ApplyGizmo must take the turn, drop the move
      // and write the origin back into the gizmo.
      Drag();
      node.ApplyGizmo();
      EXPECT_TRUE(Same(gizmo.Rotation, node.rotation));
      EXPECT_EQ(D3DXVECTOR3(0, 0, 0), gizmo.Position) << "put back to the origin";
      EXPECT_FLOAT_EQ(5, node.x) << "never moved";
      return;
    }
    // The four remaining behaviours share the checks below and differ only in these flags. Each
    // flag is tested both ways, so a type that hands over more than its row says fails too.
    const bool turns = hook != Position;
    const bool scales = hook == PositionRotationScale || hook == PositionRotationAxes;
    const bool apart = hook == PositionRotationAxes;
    EXPECT_EQ(D3DXVECTOR3(5, 6, 7), gizmo.Position);
    EXPECT_EQ(turns, Same(turned, gizmo.Rotation));
    // A type that does not scale leaves the fresh gizmo's factor of 1, although the node itself is
    // scaled by 1.5.
    EXPECT_EQ(scales ? 1.5f : 1.0f, gizmo.Scale.z);
    EXPECT_EQ(apart ? 2 : 0, gizmo.ScaleAxes);
    Drag();
    node.ApplyGizmo();
    // The node lands at (6, 8, 10), its place plus the drag.
    EXPECT_EQ(gizmo.Position, D3DXVECTOR3(node.x, node.y, node.z));
    // A type that only moves keeps its turn about z, which must then differ from the gizmo's turn
    // about y.
    EXPECT_EQ(turns, Same(gizmo.Rotation, node.rotation));
    EXPECT_EQ(scales ? 2.0f : 1.5f, node.sx);
    // With a single scale only sx takes the new factor: sx becomes 2 and sz stays at 1.5. With
    // axes apart sz takes the gizmo's own z factor, 4.
    EXPECT_EQ(apart ? 4.0f : 1.5f, node.sz);
    EXPECT_EQ(0, node.transformDirty) << "updated at once";
  }

  // Expects an extension already attached to a parent, as the caller leaves it.
  void CheckExtension(NodeGfx& extension, Hook hook, const std::string& key) {
    SCOPED_TRACE(key);
    extension.SetGizmo(&gizmo);
    extension.SetSelected(true);
    gizmo = TransformGizmo();
    // The sync needs a decal to work on, so one is added first; the checks at the end reach it as
    // the last in the list.
    if (hook == SelectedDecal) static_cast<Decals&>(extension).AddDecal();
    extension.SyncGizmo();
    if (hook == Disables) {
      EXPECT_FALSE(gizmo.Enabled);
      return;
    }
    EXPECT_TRUE(gizmo.Enabled);
    if (hook == Untouched) {
      Drag();
      // Copied after the drag, so the comparison catches an ApplyGizmo that moves the gizmo back.
      const TransformGizmo before = gizmo;
      extension.ApplyGizmo();
      EXPECT_EQ(before.Position, gizmo.Position);
      return;
    }
    if (hook == ProjectedPicture) {
      ProjTexture& picture = static_cast<ProjTexture&>(extension);
      ASSERT_NE(nullptr, picture.ocean);
      EXPECT_FLOAT_EQ(picture.ocean->OffsetY + 0.5f, gizmo.Position.y) << "half a unit above the water";
      EXPECT_FLOAT_EQ(picture.size, gizmo.Scale.x);
      // Saved before ApplyGizmo overwrites them, since the picture's starting place is not fixed
      // here.
      const float x = picture.x, z = picture.z;
      Drag();
      extension.ApplyGizmo();
      EXPECT_FLOAT_EQ(x + 1, picture.x);
      EXPECT_FLOAT_EQ(z + 3, picture.z);
      EXPECT_FLOAT_EQ(2.0f, picture.size);
      // The angle runs against the gizmo's turn and wraps into one full circle in radians: -0.5
      // becomes about 5.783.
      EXPECT_NEAR(2 * 3.14159265f - 0.5f, picture.angle, 1e-5f) << "turned by 0.5 about y";
      return;
    }
    Decal& decal = static_cast<Decals&>(extension).decals.back();
    EXPECT_FLOAT_EQ(0.5f, gizmo.Position.y) << "half a unit above the decal";
    Drag();
    extension.ApplyGizmo();
    EXPECT_FLOAT_EQ(1.0f, decal.x);
    EXPECT_FLOAT_EQ(3.0f, decal.z);
    // Decals hold degrees: 0.5 radians is 28.6479 degrees, and the reversed turn wraps to about
    // 331.352.
    EXPECT_NEAR(360.0f - 28.6479f, decal.angle, 1e-3f) << "turned by 0.5 about y";
    EXPECT_FLOAT_EQ(2.0f, decal.dx);
    // Both sides take the gizmo's x factor; its z factor of 4 is not used.
    EXPECT_FLOAT_EQ(2.0f, decal.dz);
  }

  // Objects get this gizmo's address, so it is reset by assignment and each object is destroyed
  // before the fixture goes.
  TransformGizmo gizmo;
  D3DXMATRIX turned;
};

TEST_F(GizmoHooksTest, EveryNodeTypeExchangesItsTransformWithTheGizmoOrDisablesIt) {
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  // Without this an empty registry would pass, as the loop would check nothing.
  ASSERT_GT(types.Count(), 0);
  for (int i = 0; i < types.Count(); ++i) {
    const std::string key = types.KeyAt(i);
    const auto row = NodeHooks().find(key);
    if (row == NodeHooks().end()) {
      // Recorded without stopping, so one run lists every type that lacks a row.
      ADD_FAILURE() << "no gizmo row for node type " << key;
      continue;
    }
    SceneNode* node = types.DescAt(i)->Create();
    ASSERT_NE(nullptr, node) << key;
    CheckNode(*node, row->second, key);
    DestroyNode(node);
  }
}

TEST_F(GizmoHooksTest, AModelBoundToAnotherNodeLeavesTheGizmoAlone) {
  SceneNode* model = NodeTypeRegistry::Instance().CreateByKey("Model");
  ASSERT_NE(nullptr, model);
  model->freeToMove = false;
  model->SetGizmo(&gizmo);
  model->SetPosition(5, 6, 7);
  model->SyncGizmo();
  // The fresh gizmo still sits at the origin, so the sync did not copy the model's place into it.
  EXPECT_EQ(D3DXVECTOR3(0, 0, 0), gizmo.Position);
  gizmo.Position = D3DXVECTOR3(9, 9, 9);
  model->ApplyGizmo();
  EXPECT_FLOAT_EQ(5, model->x);
  DestroyNode(model);
}

TEST_F(GizmoHooksTest, EveryExtensionTypeExchangesItsTransformWithTheGizmoOrDisablesIt) {
  GfxTypeRegistry& types = GfxTypeRegistry::Instance();
  ASSERT_GT(types.Count(), 0);
  for (int i = 0; i < types.Count(); ++i) {
    GfxTypeDesc* type = types.DescAt(i);
    const std::string key = types.KeyAt(i);
    const auto row = ExtensionHooks().find(key);
    if (row == ExtensionHooks().end()) {
      ADD_FAILURE() << "no gizmo row for extension type " << key;
      continue;
    }
    // An extension is checked on the first parent type that its descriptor names.
    SceneNode* parent = NodeTypeRegistry::Instance().CreateByKey(type->GetParentName(0));
    ASSERT_NE(nullptr, parent) << key;
    NodeGfx* extension = type->Create();
    extension->AttachTo(parent);
    parent->Update(0.0f, 0);
    CheckExtension(*extension, row->second, key);
    // The extension goes first, while the node it is attached to still exists.
    DestroyGfx(extension);
    DestroyNode(parent);
  }
}

}  // namespace
