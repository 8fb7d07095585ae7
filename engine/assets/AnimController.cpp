/*
 * Advances one node of an animation graph at a time and turns its sequence into bone matrices.
 * Update moves the clock, fires due events and, at the end of the sequence, loops or follows the
 * default link; Play and Reset change the node on demand. All these changes go through Transition,
 * which saves the present pose so that EvaluateBones can fade from it. EvaluateBones therefore
 * belongs after Update in a frame. The clock counts whole milliseconds, blend times count seconds.
 * `currentNode` points into `nodes`, so that vector must not be resized while a node is playing.
 */
#include "engine/assets/AnimController.h"

#include <strings.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/assets/ByteCursor.h"
#include "engine/assets/EsaSequence.h"
#include "platform/system/FloatToInteger.h"
#include "platform/system/System.h"

// The controller owns its sequences; a copy would delete them a second time, hence the deleted
// copy operations.
AnimController::~AnimController() {
  for (AnimSequence* sequence : sequences) delete sequence;
}

// Nodes, sequences and `startNode` stay, so Reset can start the graph again. The handlers are
// dropped and have to be added anew, and the bone count is 0 until a skeleton is loaded.
void AnimController::Clear() {
  AnimControllerBase::Clear();
  currentNode = nullptr;
  currentTime = 0;
  blendDuration = blendRemaining = 0.0f;
  transitioned = false;
  handlers.clear();
}

// Null stands for no node or an index outside the list; the callers treat both as nothing to play.
AnimSequence* AnimController::CurrentSequence() const {
  if (!currentNode) return nullptr;
  int index = currentNode->AnimSequence;
  if (index < 0 || index >= static_cast<int>(sequences.size())) return nullptr;
  return sequences[index];
}

int AnimController::CurrentLength() const {
  AnimSequence* sequence = CurrentSequence();
  return sequence ? sequence->GetLength() : 0;
}

void AnimController::RearmEvents(AnimNode* node) {
  for (AnimEvent& event : node->events) event.fired = false;
}

void AnimController::Update(float dt) {
  if (!currentNode) return;
  if (blendRemaining > 0.0f) {
    blendRemaining -= dt;
    if (blendRemaining < 0.0f) blendRemaining = 0.0f;
  }
  // Whole milliseconds: the fraction is dropped every frame.
  long long time = static_cast<long long>(currentTime) + static_cast<long long>(dt * 1000.0f);
  // The sum is formed in 64 bits and capped at INT_MAX, so a huge step cannot overflow the clock.
  // A `dt` of 0.0167 adds 16.
  currentTime = static_cast<int>(time < INT_MAX ? time : INT_MAX);
  // Events run before the clock is wrapped, so one near the end still fires in the frame that
  // overshoots it. The comparison is strict: an event at 0.5 s fires from 501 ms on, and `fired`
  // keeps it from repeating.
  for (AnimEvent& event : currentNode->events) {
    if (event.time * 1000.0f < currentTime && !event.fired) FireEvent(&event);
  }
  int length = CurrentLength();
  // A node with nothing to play (missing or empty sequence) stays at its start.
  if (length <= 0) {
    // The return also skips the default link, so such a node is left only through Play, Reset or a
    // direct Transition.
    currentTime = 0;
    return;
  }
  // A time equal to the length is still valid. With length 1000 the subtraction below turns 1001
  // into 1, 2000 into 1000 and 2500 into 500; the "- 1" keeps the result within 1 to length.
  if (currentTime <= length) return;
  // Subtract whole lengths until the time no longer exceeds the length.
  currentTime -= (currentTime - 1) / length * length;
  if (currentNode->Looped) {
    RearmEvents(currentNode);
    return;
  }
  FollowDefaultLink();
}

// A non-looped node at its end moves on along its default link, through a
// logic node to one of that node's links. A link index outside the list, a
// target that does not exist or a logic node without links repeats the node.
void AnimController::FollowDefaultLink() {
  int link = currentNode->DefLink;
  // Each early return here leaves the node and the wrapped time as Update set them, which is how
  // the node repeats.
  if (link < 0 || link >= static_cast<int>(currentNode->links.size())) return;
  const AnimLink* followed = &currentNode->links[link];
  AnimNode* next = FindNode(followed->target);
  if (!next) return;
  if (next->LogicNode && !next->links.empty()) {
    int count = static_cast<int>(next->links.size());
    // The factor 0.999 keeps the index below `count` at the top of the range: with 3 links, 32767
    // gives 2.997 and so 2. Without RNDLinkMove the first link is taken.
    int pick = next->RNDLinkMove ? static_cast<int>((CrtRand() / 32767.0f) * count * 0.999f) : 0;
    // From here the inner link counts, so its blend time is used and not that of the link into the
    // logic node. Only one logic node is passed through.
    followed = &next->links[pick];
    next = FindNode(followed->target);
    if (!next) return;
  }
  currentTime = 0;
  // The first default link followed after Clear or Reset cuts over without a blend; later ones use
  // their own blend time.
  if (transitioned) {
    Transition(next, followed->BlendTime);
  } else {
    transitioned = true;
    Transition(next, 0.0f);
  }
}

void AnimController::Transition(AnimNode* node, float blend) {
  if (!node) return;
  blendDuration = blendRemaining = blend;
  currentNode = node;
  currentTime = 0;
  // `current` is the pose last evaluated, blended or not, so a transition in the middle of a fade
  // starts from what was on show and does not jump.
  for (int i = 0; i < boneCount; ++i) bones[i].blendStart = bones[i].current;
  RearmEvents(node);
}

// Links are tried in order, each with its own command first and then those inside its logic node.
// A match inside an earlier logic node thus wins over a direct match further down. False means
// that nothing changed.
bool AnimController::Play(const char* command) {
  if (!currentNode || !command) return false;
  for (const AnimLink& link : currentNode->links) {
    AnimNode* target = FindNode(link.target);
    if (!target) continue;
    if (strcasecmp(link.command, command) == 0) {
      Transition(target, link.BlendTime);
      return true;
    }
    if (!target->LogicNode) continue;
    for (const AnimLink& inner : target->links) {
      AnimNode* innerTarget = FindNode(inner.target);
      if (innerTarget && strcasecmp(inner.command, command) == 0) {
        Transition(innerTarget, inner.BlendTime);
        return true;
      }
    }
  }
  return false;
}

void AnimController::Reset() {
  transitioned = false;
  if (!startNode) return;
  Transition(startNode, 0.0f);
  if (startNode->Looped) {
    // CurrentLength needs the node that Transition has just set. With length 2000, a random 16384
    // starts at 1000 ms; the largest value gives the length itself, which Update accepts.
    currentTime = TruncateToInteger((CrtRand() / 32767.0f) * static_cast<float>(CurrentLength()));
  }
}

// Case is ignored and the first of equal names wins. The pointer leads into `nodes` and dies when
// that vector is reallocated.
AnimNode* AnimController::FindNode(const char* name) {
  for (AnimNode& node : nodes) {
    if (strcasecmp(node.Name, name) == 0) return &node;
  }
  return nullptr;
}

void AnimController::AddHandler(void* context, AnimHandlerCallback callback, const char* command) {
  // The first handler for a command stays; a later one is ignored even with another context or
  // callback.
  for (const AnimHandler& handler : handlers) {
    if (strcasecmp(handler.command, command) == 0) return;
  }
  AnimHandler handler;
  handler.context = context;
  handler.callback = callback;
  snprintf(handler.command, sizeof handler.command, "%s", command);
  handlers.push_back(handler);
}

void AnimController::FireEvent(AnimEvent* event) {
  const char* params[7];
  for (int i = 0; i < 7; ++i) params[i] = event->params[i];
  for (const AnimHandler& handler : handlers) {
    if (handler.callback && strcasecmp(handler.command, event->command) == 0) {
      handler.callback(handler.context, params, 7);
    }
  }
  // Set even when no handler matched, so a handler added later hears of this event only after it
  // has been rearmed.
  event->fired = true;
}

void AnimController::EvaluateBones() {
  if (!currentNode) return;
  AnimSequence* sequence = CurrentSequence();
  for (int i = 0; i < boneCount; ++i) {
    AnimBone& bone = bones[i];
    if (sequence) {
      sequence->SampleBone(&bone.sampled, currentTime, i);
    } else {
      D3DXMatrixIdentity(&bone.sampled);
    }
    D3DXMatrixMultiply(&bone.current, &bone.inverseBind, &bone.sampled);
    // The quotient is the share of the old pose: 0.1 s left of 0.3 s gives a third. A blend of 0
    // fails both tests, which also avoids dividing by zero.
    if (blendRemaining > 0.0f && blendDuration > 0.0f) BlendBone(&bone, blendRemaining / blendDuration);
  }
}

// Rotation slerped and translation lerped from the new pose back towards
// the pose at the transition by f; scale takes no part.
void AnimController::BlendBone(AnimBone* bone, float f) {
  D3DXVECTOR3 startScale, startTranslation, newScale, newTranslation;
  D3DXQUATERNION startRotation, newRotation, rotation;
  // If either matrix cannot be decomposed, the bone takes the new pose at once instead of fading.
  if (FAILED(D3DXMatrixDecompose(&startScale, &startRotation, &startTranslation, &bone->blendStart))) return;
  if (FAILED(D3DXMatrixDecompose(&newScale, &newRotation, &newTranslation, &bone->current))) return;
  D3DXQuaternionSlerp(&rotation, &newRotation, &startRotation, f);
  D3DXVECTOR3 translation = newTranslation + (startTranslation - newTranslation) * f;
  // This overwrites the whole matrix, so the translation has to be written after it.
  D3DXMatrixRotationQuaternion(&bone->current, &rotation);
  bone->current._41 = translation.x;
  bone->current._42 = translation.y;
  bone->current._43 = translation.z;
}

void AnimController::AppendTechniqueSuffix(char* technique, size_t capacity) {
  AnimSequence* sequence = CurrentSequence();
  if (sequence) sequence->AppendSuffix(technique, capacity);
}

void AnimController::GetPointPosition(D3DXVECTOR3* out, int partIndex, int pointIndex) {
  *out = D3DXVECTOR3(0, 0, 0);
  AnimSequence* sequence = CurrentSequence();
  if (sequence) sequence->SamplePoint(out, currentTime, partIndex, pointIndex);
}

int AnimController::FindPart(const char* partName) {
  AnimSequence* sequence = CurrentSequence();
  return sequence ? sequence->FindPart(partName) : -1;
}

bool AnimController::LoadSkeleton(const char* path, const unsigned char* bytes, size_t size) {
  // Declared outside the branch because `bytes` points into it until ReadImage has finished.
  std::string file;
  if (!bytes) {
    if (!ReadWholeFile(ResolvePath(path), &file)) return false;
    bytes = reinterpret_cast<const unsigned char*>(file.data());
    size = file.size();
  }
  int length, frameTime;
  std::vector<EsaSequence::BoneTrack> tracks;
  if (!EsaSequence::ReadImage(bytes, size, false, &length, &frameTime, &tracks)) return false;
  // Reached only after a successful read, so a failed load keeps the old bones. The new ones start
  // with identity matrices; only names and parents are filled in here.
  bones.assign(tracks.size(), AnimBone());
  for (size_t i = 0; i < tracks.size(); ++i) {
    snprintf(bones[i].name, sizeof bones[i].name, "%s", tracks[i].name.c_str());
    bones[i].parent = tracks[i].parent;
  }
  // The bone loops run to `boneCount`, so it must not exceed the size of `bones`.
  boneCount = static_cast<int>(bones.size());
  return true;
}
