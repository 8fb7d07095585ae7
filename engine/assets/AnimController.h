// Plays one animation graph for one model: the current node and its time,
// timed events to registered handlers, loops, default and commanded links
// with cross-fades, and the bone palette or point positions to draw with.
#pragma once

#include <vector>

#include "engine/assets/AnimControllerBase.h"
#include "engine/assets/AnimNode.h"
#include "engine/assets/AnimSequence.h"

class TiXmlElement;

class AnimController : public AnimControllerBase {
 public:
  AnimController() = default;
  ~AnimController() override;
  AnimController(const AnimController&) = delete;
  AnimController& operator=(const AnimController&) = delete;

  void Clear() override;
  void Update(float dt) override;
  void EvaluateBones() override;
  void AppendTechniqueSuffix(char* technique, size_t capacity) override;
  void GetPointPosition(D3DXVECTOR3* out, int partIndex, int pointIndex) override;
  int FindPart(const char* partName) override;

  // Reads an ".eap" graph file into this controller; true when it parsed
  // and had an "AnimGraph" root.
  bool LoadGraph(const char* path);
  // Bone names and parents from an ESA image (the file itself when no
  // bytes are given); false for a wrong magic or version.
  bool LoadSkeleton(const char* path, const unsigned char* bytes, size_t size);
  AnimNode* FindNode(const char* name);
  void Transition(AnimNode* node, float blend);
  bool Play(const char* command);
  void Reset();
  void AddHandler(void* context, AnimHandlerCallback callback, const char* command);
  void FireEvent(AnimEvent* event);

  const std::vector<AnimSequence*>& GetSequences() const { return sequences; }
  const std::vector<AnimNode>& GetNodes() const { return nodes; }
  const AnimNode* GetCurrentNode() const { return currentNode; }
  int GetCurrentTime() const { return currentTime; }

 private:
  AnimSequence* CurrentSequence() const;
  int CurrentLength() const;
  void RearmEvents(AnimNode* node);
  void FollowDefaultLink();
  void BlendBone(AnimBone* bone, float f);
  void ReadGraphNodes(TiXmlElement* graph);
  void ReadGraphSequences(TiXmlElement* graph);

  std::vector<AnimHandler> handlers;
  std::vector<AnimSequence*> sequences;
  std::vector<AnimNode> nodes;
  AnimNode* startNode = nullptr;
  AnimNode* currentNode = nullptr;
  int currentTime = 0;
  float blendDuration = 0.0f;
  float blendRemaining = 0.0f;
  bool transitioned = false;
};
