/*
 * Assembles the named meshes from boxes, cylinders, cones and spheres. Build makes the column and
 * the clock hand in functions of their own, since they need a material and the column also bones;
 * other names are looked up in Catalogue, whose functions draw through ShapePrimitives into an
 * EmdPartBuilder. In those functions a Place call comes before the primitives it positions.
 */
#include "tools/emdconv/MarkerShapes.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "tools/emdconv/ShapePrimitives.h"

const char* const MarkerShapes::kColumn = "Column";
const char* const MarkerShapes::kClockHand = "ClockHand";
const float MarkerShapes::kColumnJoint = 1.0f;
const float MarkerShapes::kColumnHeight = 2.0f;

namespace {

const int kSegments = 16;

// Replaces just the translation row, so a shape is turned about its own origin first and moved
// afterwards.
D3DXMATRIX At(const D3DXMATRIX& turn, float x, float y, float z) {
  D3DXMATRIX m = turn;
  m._41 = x;
  m._42 = y;
  m._43 = z;
  return m;
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Rotations mapping the primitives' +Y axis onto +Z and onto -Z.
D3DXMATRIX ToPlusZ() {
  D3DXMATRIX m;
  D3DXMatrixRotationX(&m, D3DX_PI / 2);
  return m;
}

D3DXMATRIX ToMinusZ() {
  D3DXMATRIX m;
  D3DXMatrixRotationX(&m, -D3DX_PI / 2);
  return m;
}

// Takes +Y onto -X: the second row of this quarter turn is (-1, 0, 0).
D3DXMATRIX ToMinusX() {
  D3DXMATRIX m;
  D3DXMatrixRotationZ(&m, D3DX_PI / 2);
  return m;
}

// The head starts at 0.7, where the shaft ends, and brings the arrow to a length of 1.
void Arrow(ShapePrimitives& s, const D3DXMATRIX& turn) {
  s.Place(turn);
  s.Cylinder(0.05f, 0.0f, 0.7f, kSegments);
  s.Cone(0.15f, 0.7f, 1.0f, kSegments);
}

void Camera(ShapePrimitives& s) {
  s.Box(D3DXVECTOR3(-0.2f, -0.25f, -0.5f), D3DXVECTOR3(0.2f, 0.25f, 0.2f));
  // Starts the lens at z = 0.2, the front of the box; it ends at 0.45.
  s.Place(At(ToPlusZ(), 0, 0, 0.2f));
  s.Cylinder(0.12f, 0.0f, 0.25f, kSegments);
  // Two film reels across the top.
  s.Place(At(ToMinusX(), 0.1f, 0.4f, -0.3f));
  // The reel runs from x = 0.1 to -0.1 and so is centred. Its centre height 0.4 less the radius
  // 0.15 is 0.25, the top of the box.
  s.Cylinder(0.15f, 0.0f, 0.2f, kSegments);
  s.Place(At(ToMinusX(), 0.1f, 0.4f, 0.0f));
  s.Cylinder(0.15f, 0.0f, 0.2f, kSegments);
}

// Stacked pieces: the body starts at 0.1 where the base ends, the roof at 0.7 where the body ends.
void Lantern(ShapePrimitives& s) {
  s.Box(D3DXVECTOR3(-0.3f, 0.0f, -0.3f), D3DXVECTOR3(0.3f, 0.1f, 0.3f));
  s.Cylinder(0.22f, 0.1f, 0.7f, kSegments);
  s.Cone(0.3f, 0.7f, 1.0f, kSegments);
}

void Lamp(ShapePrimitives& s) {
  s.Cylinder(0.12f, 0.0f, 0.35f, kSegments);
  // The globe's lowest point is 0.65 - 0.35 = 0.3, so it sinks 0.05 into the stem and leaves no
  // gap.
  s.Place(At(Identity(), 0, 0.65f, 0));
  s.Sphere(0.35f, kSegments, 12);
}

void Speaker(ShapePrimitives& s) {
  s.Box(D3DXVECTOR3(-0.3f, -0.4f, -0.3f), D3DXVECTOR3(0.3f, 0.4f, 0.1f));
  // The horn opens towards +Z.
  s.Place(ToMinusZ());
  // The turn flips the sign: the wide end at -0.35 comes to z = 0.35 and the tip at -0.1 to z =
  // 0.1, the front of the box.
  s.Cone(0.28f, -0.35f, -0.1f, kSegments);
}

// Built on first use. The map sorts by character code, so Markers lists "Lamp" and "Sphere" before
// "arrow", and names must match in case.
const std::map<std::string, std::function<void(ShapePrimitives&)>>& Catalogue() {
  static const std::map<std::string, std::function<void(ShapePrimitives&)>> shapes = {
      {"Sphere", [](ShapePrimitives& s) { s.Sphere(0.5f, kSegments, 12); }},
      {"arrow", [](ShapePrimitives& s) { Arrow(s, Identity()); }},
      {"arrow_z", [](ShapePrimitives& s) { Arrow(s, ToPlusZ()); }},
      {"camera", Camera},
      {"fonar", Lantern},
      {"Lamp", Lamp},
      {"speaker", Speaker},
  };
  return shapes;
}

// The height is measured from the mesh origin, not from the parent: "Tip" hangs on "Joint" at 1
// and still passes 2. Without withInverse the inverse stays the identity.
EmdBone Bone(const char* name, int parent, float height, bool withInverse) {
  EmdBone bone;
  snprintf(bone.name, sizeof bone.name, "%s", name);
  bone.parent = parent;
  D3DXMatrixTranslation(&bone.bind, 0, height, 0);
  D3DXMatrixIdentity(&bone.inverseBind);
  if (withInverse) D3DXMatrixInverse(&bone.inverseBind, nullptr, &bone.bind);
  return bone;
}

// Points below the joint follow "Root", above it "Joint", and the joint's
// own ring both halves.
std::vector<EmdInfluence> ColumnInfluences(float y) {
  // Absorbs rounding in the heights: 1.00005 still counts as the joint, while 0.5 follows bone 0
  // alone.
  const float near = 1e-4f;
  if (y < MarkerShapes::kColumnJoint - near) return {{0, 1.0f}};
  if (y > MarkerShapes::kColumnJoint + near) return {{1, 1.0f}};
  return {{0, 0.5f}, {1, 0.5f}};
}

}  // namespace

std::vector<std::string> MarkerShapes::Markers() {
  std::vector<std::string> names;
  for (const auto& shape : Catalogue()) names.push_back(shape.first);
  return names;
}

// The column has a locator, which EmdFileWriter accepts in 0x0306 only.
uint16_t MarkerShapes::VersionOf(const std::string& shape) { return shape == kColumn ? 0x0306 : 0x0300; }

bool MarkerShapes::Build(const std::string& shape, EmdContents* contents) {
  *contents = EmdContents();
  if (shape == kColumn) {
    BuildColumn(contents);
    return true;
  }
  if (shape == kClockHand) {
    BuildClockHand(contents);
    return true;
  }
  auto found = Catalogue().find(shape);
  if (found == Catalogue().end()) return false;
  EmdPartBuilder builder(shape.c_str(), false);
  ShapePrimitives primitives(&builder);
  found->second(primitives);
  contents->parts.push_back(builder.Part());
  return true;
}

void MarkerShapes::BuildColumn(EmdContents* contents) {
  EmdPartBuilder builder(kColumn, true);
  builder.UseMaterial(0);
  ShapePrimitives primitives(&builder);
  primitives.Box(D3DXVECTOR3(-0.25f, 0.0f, -0.25f), D3DXVECTOR3(0.25f, kColumnHeight, 0.25f), 4);
  // The weights depend on each point's height, so they are set once the points exist;
  // UseInfluences would give all new points the same list.
  for (EmdPoint& point : builder.Part().points) point.influences = ColumnInfluences(point.position.y);
  contents->parts.push_back(builder.Part());
  contents->materials.resize(1);
  // The order matters: the influences' bone numbers 0 and 1 and the parent numbers are positions
  // in this list.
  contents->bones = {Bone("Root", -1, 0.0f, true), Bone("Joint", 0, kColumnJoint, true)};
  contents->locators = {Bone("Tip", 1, kColumnHeight, false)};
}

void MarkerShapes::BuildClockHand(EmdContents* contents) {
  EmdPartBuilder builder(kClockHand, false);
  builder.UseMaterial(0);
  ShapePrimitives primitives(&builder);
  primitives.Box(D3DXVECTOR3(-0.04f, -0.5f, -0.02f), D3DXVECTOR3(0.04f, 0.5f, 0.02f));
  contents->parts.push_back(builder.Part());
  // Supplies entry 0, which the group chosen by UseMaterial(0) refers to.
  contents->materials.resize(1);
}
