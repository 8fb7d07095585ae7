// A textured box of 2000 x 1500 x 2000 units that stays centred on the eye and
// turns only with the node's rotation, one picture per side, drawn before
// the scene's geometry through the effect "SkyBox". Its opacity "power" ramps
// with "appear", "vanish" and "setPower" during play.
#pragma once

#include "engine/render/TextureHandle.h"
#include "nodes/landscape/SkyBoxMesh.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class SkyBox : public SceneNode {
 public:
  static const int RenderLevel = -13;
  // A side's file name holds 259 characters and its end.
  static constexpr int SideNameSize = 260;

  struct SideRecord {
    TextureHandle texture;
    char fileName[SideNameSize] = "Not Loaded";
  };

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // The gizmo turns the box about the eye; it never moves it.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The panel "IDD_SkyBox": the side list and the selected side's picture.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;

  // The side's file name := the name, cut to 259 characters with a log line
  // when longer; its texture loaded from "Data\Textures\SkyBox\".
  void SetSide(int side, const char* name);
  // "SkyBox" at a power of exactly 1, else "SkyBoxBlend".
  const char* Technique() const;

  float power = 1.0f;
  int vertexBuffer = -1;
  int selectedSide = 0;
  SideRecord sides[SkyBoxMesh::SideCount];
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, false};

 private:
  void DrawSides();
  // The selected side's picture and file name in the panel.
  void ShowSelectedSide();
};
