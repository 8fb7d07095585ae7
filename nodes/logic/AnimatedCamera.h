// A camera that plays a recorded path (an "ecm" file of timed keys of
// position, orientation and field of view) in a loop while the editor looks
// through it. It is not part of the saver's playlist.
#pragma once

#include <vector>

#include "nodes/logic/CameraPathKey.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/FileParam.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class AnimatedCamera : public SceneNode {
 public:
  static constexpr int TrigerSize = 256;

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Shows or hides the panel; the camera is no longer looked through.
  void OpenPanel(int show) override;
  void OnEditorKeys() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  // The file cwd\folder\name, or the given bytes; true when keys were read.
  bool LoadCameraPath(const char* name, const char* folder, const unsigned char* data, size_t size);
  // The keys' values at the time in milliseconds (at least one key).
  void SampleAt(float time, D3DXVECTOR3& position, D3DXQUATERNION& orientation, float& fovDegrees) const;

  std::vector<CameraPathKey> keys;
  int loopLength = 0;
  // The header's second int, kept as read.
  int headerValue = 0;
  float playTime = 0;
  FileParam CMD_File = {{}, {}, "*.*"};
  char Str_Triger[TrigerSize] = {};
  char End_Triger[TrigerSize] = {};
  MarkerMesh marker;
  float yaw = 0;
  float pitch = 0;
  bool lookThrough = false;

 private:
  void LookThrough(float dt);
};
