// The scenes packed into the saver (the one it plays and the games beside
// it) name only types the registries know and files the archive holds.
#include <gtest/gtest.h>
#include <strings.h>
#include <tinyxml.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/XmlValues.h"
#include "engine/render/IflFrameParser.h"
#include "nodes/NodeTypes.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneNode.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kContentExtensions[] = {"emd",  "eap", "esa", "efa", "ecm", "tga", "jpg",
                                          "jpeg", "png", "bmp", "dds", "ifl", "fx",  "fxo",
                                          "emt",  "mtl", "wav", "ogg", "mp3", "flac"};

std::string BaseName(const std::string& name) {
  size_t separator = name.find_last_of("\\/");
  std::string base = separator == std::string::npos ? name : name.substr(separator + 1);
  for (char& c : base) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return base;
}

bool IsContentFile(const std::string& value) {
  size_t dot = value.rfind('.');
  if (dot == std::string::npos) return false;
  for (const char* extension : kContentExtensions) {
    if (strcasecmp(value.c_str() + dot + 1, extension) == 0) return true;
  }
  return false;
}

const char* const kScenes[] = {"Data\\Scene.xml", "Data\\Games.xml"};
const int kSceneCount = 2;

class SceneContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = test::ReadFile(TESSARY_CONTENT_ARCHIVE);
    ASSERT_FALSE(archive_.empty());
    block_.data = reinterpret_cast<const unsigned char*>(archive_.data());
    block_.size = static_cast<uint32_t>(archive_.size());
    ArchiveEntryInfo* first = nullptr;
    MediaArchive::ListEntries(&block_, &first);
    for (ArchiveEntryInfo* entry = first; entry; entry = entry->next) entries_.insert(BaseName(entry->name));
    MediaArchive::FreeEntryList(first);
    for (int i = 0; i < kSceneCount; ++i) {
      unsigned char* bytes = nullptr;
      unsigned int size = 0;
      ASSERT_NE(0, MediaArchive::ExtractEntry(&bytes, &size, kScenes[i], &block_, nullptr)) << kScenes[i];
      scenes_[i].Parse(std::string(reinterpret_cast<char*>(bytes), size).c_str());
      free(bytes);
      ASSERT_FALSE(scenes_[i].Error()) << kScenes[i] << ": " << scenes_[i].ErrorDesc();
    }
    static bool registered = false;
    if (!registered) RegisterSceneTypes();
    registered = true;
  }

  // Every "Node" and its "GFX" children, in both lists.
  void CollectNodes(const TiXmlDocument& document, std::vector<const TiXmlElement*>* nodes,
                    std::vector<const TiXmlElement*>* extensions) const {
    const TiXmlElement* scene = document.FirstChildElement("Scene");
    for (const char* list : {"SceneObjects", "SceneControllers"}) {
      const TiXmlElement* parent = scene ? scene->FirstChildElement(list) : nullptr;
      for (const TiXmlElement* node = parent ? parent->FirstChildElement("Node") : nullptr; node;
           node = node->NextSiblingElement("Node")) {
        nodes->push_back(node);
        for (const TiXmlElement* gfx = node->FirstChildElement("GFX"); gfx;
             gfx = gfx->NextSiblingElement("GFX")) {
          extensions->push_back(gfx);
        }
      }
    }
  }

  static std::string TypeOf(const TiXmlElement* element) {
    const TiXmlElement* type = element->FirstChildElement("Type");
    const char* key = type ? type->Attribute("val") : nullptr;
    return key ? key : "";
  }

  // Every "val" below the element that names a content file.
  static void CollectFiles(const TiXmlElement* element, std::vector<std::string>* files) {
    const char* value = element->Attribute("val");
    if (value && IsContentFile(value)) files->push_back(value);
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      CollectFiles(child, files);
    }
  }

  std::string archive_;
  MemoryBlock block_;
  std::set<std::string> entries_;
  TiXmlDocument scenes_[2];
};

TEST_F(SceneContentTest, EveryNodeAndExtensionTypeIsRegistered) {
  for (int i = 0; i < kSceneCount; ++i) {
    ASSERT_NE(scenes_[i].FirstChildElement("Scene"), nullptr) << kScenes[i];
    std::vector<const TiXmlElement*> nodes, extensions;
    CollectNodes(scenes_[i], &nodes, &extensions);
    for (const TiXmlElement* node : nodes) {
      EXPECT_NE(NodeTypeRegistry::Instance().FindByKey(TypeOf(node).c_str()), nullptr)
          << kScenes[i] << ": node type \"" << TypeOf(node) << "\"";
    }
    for (const TiXmlElement* gfx : extensions) {
      EXPECT_NE(GfxTypeRegistry::Instance().FindByKey(TypeOf(gfx).c_str()), nullptr)
          << kScenes[i] << ": extension type \"" << TypeOf(gfx) << "\"";
    }
  }
}

// The show shows every type: each registered node and extension type is
// used by one of the scenes the saver carries, but for the two extensions
// that would spoil the demo (the global shadow darkens it, the terrain
// hider removes its ground), which none uses.
TEST_F(SceneContentTest, EveryRegisteredTypeIsUsedByAShippedScene) {
  std::set<std::string> nodeTypes, extensionTypes;
  for (const TiXmlDocument& scene : scenes_) {
    std::vector<const TiXmlElement*> nodes, extensions;
    CollectNodes(scene, &nodes, &extensions);
    for (const TiXmlElement* node : nodes) nodeTypes.insert(TypeOf(node));
    for (const TiXmlElement* gfx : extensions) extensionTypes.insert(TypeOf(gfx));
  }
  const NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  ASSERT_GT(types.Count(), 0);
  for (int i = 0; i < types.Count(); ++i) {
    EXPECT_TRUE(nodeTypes.count(types.KeyAt(i))) << "node type \"" << types.KeyAt(i) << "\" is in no scene";
  }
  const std::set<std::string> keptOut = {"GlobalShadow", "TerraHide"};
  const GfxTypeRegistry& gfxTypes = GfxTypeRegistry::Instance();
  ASSERT_GT(gfxTypes.Count(), 0);
  for (int i = 0; i < gfxTypes.Count(); ++i) {
    const std::string key = gfxTypes.KeyAt(i);
    EXPECT_NE(extensionTypes.count(key), keptOut.count(key)) << "extension type \"" << key << "\"";
  }
}

TEST_F(SceneContentTest, EveryFileTheSceneNamesIsInTheArchive) {
  for (int i = 0; i < kSceneCount; ++i) {
    std::vector<std::string> files;
    CollectFiles(scenes_[i].RootElement(), &files);
    for (const std::string& file : files) {
      EXPECT_TRUE(entries_.count(BaseName(file)))
          << kScenes[i] << ": \"" << file << "\" is not in the archive";
    }
  }
  // The overlays' and loading screen's pictures travel with every scene.
  for (const char* picture :
       {"digits.tga", "table.tga", "hourarrow.tga", "minutearrow.tga", "secondarrow.tga", "loader.jpg",
        "loader_lu.tga", "loader_ld.tga", "loader_ru.tga", "loader_rd.tga"}) {
    EXPECT_TRUE(entries_.count(picture)) << picture;
  }
}

// The files the water and sky types load by themselves, under the folder
// and name they ask for (the archive folds letter case and separators),
// the animated water's frames beside its list, and their effects.
TEST_F(SceneContentTest, TheFilesTheWaterAndSkyTypesLoadAreInTheArchive) {
  struct Case {
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"Data/Textures/Water2/", "Water.ifl"},  {"Data/Textures/Water2/", "water.ifl"},
      {"Data/Textures/", "cubemap.dds"},       {"Data/Textures/", "fresnel_water_linear.bmp"},
      {"Data\\Shaders\\", "FlatOcean.fxo"},    {"Data\\Shaders\\", "SkyBox.fxo"},
      {"Data\\Shaders\\", "normalmapgen.fxo"}, {"Data\\Shaders\\", "Ocean.fxo"},
      {"Data/Textures/", "oceanBump.tga"},     {"Data/Textures/Decals/", "cannon_plat.tga"}};
  for (const Case& c : cases) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    const std::string entry = std::string(c.folder) + c.name;
    EXPECT_NE(0, MediaArchive::ExtractEntry(&bytes, &size, entry.c_str(), &block_, nullptr)) << entry;
    if (std::string(c.name) == "Water.ifl" && bytes) {
      const std::vector<IflFrame> frames = IflFrameParser::ParseLines(reinterpret_cast<char*>(bytes), size);
      EXPECT_GT(frames.size(), 1u);
      for (const IflFrame& frame : frames)
        EXPECT_TRUE(entries_.count(BaseName(frame.texture.name))) << frame.texture.name;
    }
    free(bytes);
  }
}

// A target cut to its field can never name its node, and the trigger then
// never fires (a fade that never comes leaves the show black).
TEST_F(SceneContentTest, NoTriggerTargetIsCutOnLoad) {
  std::vector<const TiXmlElement*> nodes, extensions;
  for (const TiXmlDocument& scene : scenes_) CollectNodes(scene, &nodes, &extensions);
  const std::string logPath = test::TempFolder() + "/content-log.txt";
  g_Log.Open(logPath.c_str());
  int triggers = 0;
  for (const TiXmlElement* node : nodes) {
    const std::string type = TypeOf(node);
    if (type != "Triger" && type != "DualTriger") continue;
    ++triggers;
    SceneNode* trigger = NodeTypeRegistry::Instance().FindByKey(type.c_str())->Create();
    ReadStringProperty(node, "Name", trigger->Name);
    trigger->LoadProperties(node->FirstChildElement("Properties"));
    DestroyNode(trigger);
  }
  g_Log.Close();
  EXPECT_GT(triggers, 0);
  const std::string log = test::ReadFile(logPath);
  EXPECT_EQ(log.find("was cut"), std::string::npos) << log;
}

}  // namespace

// The header's count is the number of nodes and extensions, which the
// loading screen's progress runs up to.
TEST_F(SceneContentTest, TheNodeCountMatchesTheNodesAndExtensions) {
  for (int i = 0; i < kSceneCount; ++i) {
    std::vector<const TiXmlElement*> nodes, extensions;
    CollectNodes(scenes_[i], &nodes, &extensions);
    const TiXmlElement* count = scenes_[i].FirstChildElement("Scene")->FirstChildElement("NumofNodes");
    ASSERT_NE(nullptr, count) << kScenes[i];
    EXPECT_EQ(std::to_string(nodes.size() + extensions.size()), count->Attribute("val")) << kScenes[i];
  }
}
