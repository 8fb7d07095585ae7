/*
 * Tests how node types and extension types are registered, looked up, cloned and matched to
 * permitted parents. The descriptors are small classes whose key, kind and clonability come from
 * the constructor. Registries are local to a test rather than the shared instances, so
 * registrations do not leak from one test to the next. A registry hands back the very pointer it
 * was given, so descriptors must stay alive while it is in use.
 */
#include <gtest/gtest.h>

#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneNode.h"

namespace {

class KeyedNode : public SceneNode {
 public:
  // The default lets NewNode build one without arguments, and also yields a node with no
  // descriptor for the clone test.
  explicit KeyedNode(NodeTypeDesc* type = nullptr) : type_(type) {}
  NodeTypeDesc* GetDescriptor() override { return type_; }

 private:
  NodeTypeDesc* type_;
};

class KeyedType : public NodeTypeDesc {
 public:
  KeyedType(const char* key, const char* kind, bool clonable = true)
      : key_(key), kind_(kind), clonable_(clonable) {}
  const char* GetKey() override { return key_; }
  const char* GetKind() override { return kind_; }
  SceneNode* Create() override { return NewNode<KeyedNode>(); }
  // Assignment goes through SceneNode, so only the base part is copied and the clone's type_ stays
  // null. Returning null is how a type refuses to be cloned.
  SceneNode* Clone(SceneNode* source) override {
    if (!clonable_) return nullptr;
    SceneNode* clone = Create();
    *clone = *source;
    return clone;
  }

 private:
  // Only the pointers are kept, so the strings must outlive the descriptor; the tests pass
  // literals.
  const char* key_;
  const char* kind_;
  bool clonable_;
};

class KeyedGfxType : public GfxTypeDesc {
 public:
  explicit KeyedGfxType(const char* key) : key_(key) {}
  const char* GetKey() override { return key_; }

 private:
  const char* key_;
};

TEST(NodeTypeRegistry, KeysCompareExactlyAndTheFirstRegisteredWins) {
  NodeTypeRegistry registry;
  KeyedType model("Model", "GeomObj"), duplicate("Model", "GeomObj"),
      controller("SaverController", "SceneController");
  ASSERT_TRUE(registry.Register(&model));
  ASSERT_TRUE(registry.Register(&controller));
  // A repeated key is accepted and takes up a slot, but lookups by key or kind go on returning the
  // earlier entry.
  ASSERT_TRUE(registry.Register(&duplicate));
  struct Case {
    const char* key;
    NodeTypeDesc* expected;
  };
  // Case, a mere prefix, an empty key and a null key each lead to a miss, not to a near match.
  const Case cases[] = {{"Model", &model},
                        {"model", nullptr},
                        {"MODEL", nullptr},
                        {"Mode", nullptr},
                        {"SaverController", &controller},
                        {"Loader", nullptr},
                        {"", nullptr},
                        {nullptr, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(registry.FindByKey(c.key), c.expected) << (c.key ? c.key : "null");
  EXPECT_EQ(registry.CreateByKey("Loader"), nullptr);
  EXPECT_EQ(registry.FindByKind("GeomObj"), &model);
  EXPECT_EQ(registry.FindByKind("SceneController"), &controller);
  EXPECT_EQ(registry.Count(), 3);
  EXPECT_STREQ(registry.KeyAt(1), "SaverController");
  // Valid indexes are 0 to 2 here, so 3 is the first one past the end.
  EXPECT_EQ(registry.DescAt(3), nullptr);
  EXPECT_EQ(registry.DescAt(-1), nullptr);
}

TEST(NodeTypeRegistry, HoldsAHundredTypes) {
  NodeTypeRegistry registry;
  KeyedType type("T", "GeomObj");
  // The same descriptor fills the hundred slots, since the registry does not insist on distinct
  // entries. One more is refused.
  for (int i = 0; i < NodeTypeRegistry::Capacity; ++i) ASSERT_TRUE(registry.Register(&type));
  EXPECT_FALSE(registry.Register(&type));
  EXPECT_FALSE(registry.Register(nullptr));
  EXPECT_EQ(registry.Count(), 100);
}

TEST(NodeTypeRegistry, CloneNodeMarksTheCloneForATransformRebuild) {
  NodeTypeRegistry registry;
  KeyedType clonable("Model", "GeomObj"), fixed("SaverController", "SceneController", false);
  KeyedNode source(&clonable), controller(&fixed), untyped;
  // With the source at 0, the clone's 2 cannot have been inherited from it and must come from
  // cloning.
  source.transformDirty = 0;
  source.SetName("Ship");
  SceneNode* clone = registry.CloneNode(&source);
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->GetName(), "Ship");
  EXPECT_EQ(clone->transformDirty, 2);
  // The caller owns the clone, and DestroyNode is the counterpart of the NewNode that made it.
  DestroyNode(clone);
  EXPECT_EQ(registry.CloneNode(&controller), nullptr);
  // A node without a descriptor gives null, the same answer as a type that refuses to clone.
  EXPECT_EQ(registry.CloneNode(&untyped), nullptr);
}

TEST(GfxTypeRegistry, ParentsDecideWhereAnExtensionMayGo) {
  GfxTypeRegistry registry;
  // The third type repeats the key of the first, so its parent "Ocean" is never consulted and the
  // lookup answers false.
  KeyedGfxType reflection("Reflection"), orphan("Orphan"), shadowed("Reflection");
  reflection.AddParent("Model");
  reflection.AddParent("Terrain");
  shadowed.AddParent("Ocean");
  registry.Register(&reflection);
  registry.Register(&orphan);
  registry.Register(&shadowed);
  struct Case {
    const char* node;
    const char* extension;
    bool allowed;
  };
  // A type with no parents is allowed nowhere, and an unregistered or null extension key is
  // refused as well.
  const Case cases[] = {{"Terrain", "Reflection", true}, {"Model", "Reflection", true},
                        {"Ocean", "Reflection", false},  {"terrain", "Reflection", false},
                        {"Model", "Orphan", false},      {"Model", "Decals", false},
                        {"Model", nullptr, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(registry.IsParentAllowed(c.node, c.extension), c.allowed)
        << c.node << " / " << (c.extension ? c.extension : "null");
  }
  EXPECT_EQ(registry.DescAt(registry.Count()), nullptr);
}

TEST(GfxTypeDesc, KeepsAtMostTwentyParentsOfSixtyThreeCharacters) {
  KeyedGfxType type("Track");
  std::string longKey(100, 'k');
  EXPECT_TRUE(type.AddParent(longKey.c_str()));
  // Starts at 1 because the long key already took slot 0; nineteen more make 20. Repeated names
  // count towards the limit.
  for (int i = 1; i < GfxTypeDesc::MaxParents; ++i) EXPECT_TRUE(type.AddParent("Model"));
  EXPECT_FALSE(type.AddParent("Model"));
  EXPECT_EQ(type.GetParentCount(), 20);
  // The 100-character key was accepted but cut to its first 63.
  EXPECT_EQ(std::string(type.GetParentName(0)), std::string(63, 'k'));
  EXPECT_EQ(type.GetParentName(20), nullptr);
}

}  // namespace
