// Feeds arbitrary bytes to the scene reader as a scene file, through every
// real node and extension type of the registration list and without a
// device: load, a few updates outside play, in play and after it, save,
// load the saved file again and save once more. Nothing may crash or hang,
// and what was saved must read back: the same nodes with the same values,
// but for the places that an Attach extension recomputes on every update
// (the owner's transform and, with AttachSize, the offset it rescales). The
// local clock stands still, so the clocks turn their hands alike on every
// load.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/assets/ModelManager.h"
#include "engine/files/XmlFile.h"
#include "nodes/NodeTypes.h"
#include "scene/SceneManager.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

const float kFrame = 0.25f;

const std::set<std::string>& TransformElements() {
  static const std::set<std::string> names = {"x",   "y",   "z",   "sx",  "sy",  "sz",  "Mat_Rotate", "m11",
                                              "m12", "m13", "m21", "m22", "m23", "m31", "m32",        "m33"};
  return names;
}

const char* Value(const TiXmlElement* element) {
  const char* value = element->Attribute("val");
  return value ? value : "";
}

const char* TypeOf(const TiXmlElement* element) {
  const TiXmlElement* type = element->FirstChildElement("Type");
  return type ? Value(type) : "";
}

bool HasAttach(const TiXmlElement* node) {
  for (const TiXmlElement* gfx = node->FirstChildElement("GFX"); gfx; gfx = gfx->NextSiblingElement("GFX")) {
    if (std::strcmp(TypeOf(gfx), "Attach") == 0) return true;
  }
  return false;
}

// The same element names, values and children in the same order; the
// skipped names are passed over on both sides.
bool SameElements(const TiXmlElement* a, const TiXmlElement* b, const std::set<std::string>& skipped) {
  auto next = [&skipped](const TiXmlElement* element) {
    while (element && skipped.count(element->Value())) element = element->NextSiblingElement();
    return element;
  };
  const TiXmlElement* left = next(a ? a->FirstChildElement() : nullptr);
  const TiXmlElement* right = next(b ? b->FirstChildElement() : nullptr);
  while (left && right) {
    if (std::strcmp(left->Value(), right->Value()) != 0 || std::strcmp(Value(left), Value(right)) != 0 ||
        !SameElements(left, right, {})) {
      return false;
    }
    left = next(left->NextSiblingElement());
    right = next(right->NextSiblingElement());
  }
  return !left && !right;
}

bool SameNode(const TiXmlElement* a, const TiXmlElement* b) {
  static const std::set<std::string> none;
  static const std::set<std::string> offset = {"Offset"};
  const bool attached = HasAttach(a);
  for (const char* name : {"Name", "TreePath", "Type"}) {
    const TiXmlElement* left = a->FirstChildElement(name);
    const TiXmlElement* right = b->FirstChildElement(name);
    if (!left != !right || (left && std::strcmp(Value(left), Value(right)) != 0)) return false;
  }
  if (!SameElements(a->FirstChildElement("Properties"), b->FirstChildElement("Properties"),
                    attached ? TransformElements() : none)) {
    return false;
  }
  const TiXmlElement* left = a->FirstChildElement("GFX");
  const TiXmlElement* right = b->FirstChildElement("GFX");
  for (; left && right; left = left->NextSiblingElement("GFX"), right = right->NextSiblingElement("GFX")) {
    if (std::strcmp(TypeOf(left), TypeOf(right)) != 0) return false;
    const bool isAttach = std::strcmp(TypeOf(left), "Attach") == 0;
    if (!SameElements(left->FirstChildElement("Properties"), right->FirstChildElement("Properties"),
                      isAttach ? offset : none)) {
      return false;
    }
  }
  return !left && !right;
}

bool SameScenes(const std::string& first, const std::string& second) {
  TiXmlDocument a, b;
  if (!LoadXmlFile(a, first.c_str()) || !LoadXmlFile(b, second.c_str())) return false;
  const TiXmlElement* sceneA = a.FirstChildElement("Scene");
  const TiXmlElement* sceneB = b.FirstChildElement("Scene");
  if (!sceneA || !sceneB) return false;
  for (const char* list : {"SceneObjects", "SceneControllers"}) {
    const TiXmlElement* listA = sceneA->FirstChildElement(list);
    const TiXmlElement* listB = sceneB->FirstChildElement(list);
    const TiXmlElement* nodeA = listA ? listA->FirstChildElement("Node") : nullptr;
    const TiXmlElement* nodeB = listB ? listB->FirstChildElement("Node") : nullptr;
    for (; nodeA && nodeB;
         nodeA = nodeA->NextSiblingElement("Node"), nodeB = nodeB->NextSiblingElement("Node")) {
      if (!SameNode(nodeA, nodeB)) return false;
    }
    if (nodeA || nodeB) return false;
  }
  return true;
}

void Play(SceneManager& scene) {
  for (int i = 0; i < 3; ++i) scene.Update(kFrame);
  scene.StartPlay();
  for (int i = 0; i < 8; ++i) scene.Update(kFrame);
  scene.StopPlay();
  scene.Update(kFrame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    g_ModelManager.quiet = true;
    const LocalClockMoment moment = {2024, 12, 20, 15, 30, 0};
    SetLocalClockOverride(&moment);
    RegisterSceneTypes();
    SceneManager::Instance().Init();
    return true;
  }();
  (void)ready;
  static const std::string input = test::FuzzTempPath("node-scene-in-");
  static const std::string saved = test::FuzzTempPath("node-scene-saved-");
  static const std::string again = test::FuzzTempPath("node-scene-again-");
  if (!test::WriteFuzzInput(input, data, size)) return 0;
  SceneManager& scene = SceneManager::Instance();
  if (scene.LoadScene(input.c_str()) == S_OK) {
    Play(scene);
    if (scene.SaveScene(saved.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(saved.c_str()) != S_OK) abort();
    if (scene.SaveScene(again.c_str()) != S_OK) abort();
    if (!SameScenes(saved, again)) abort();
  }
  scene.Clear();
  return 0;
}
