/*
 * Checks that a named group keeps its members sorted by render order, and that groups are looked
 * up by exact name and outlive their last member.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/NamedGroups.h"
#include "scene/SceneNode.h"

namespace {

TEST(NamedGroups, MembersKeepRenderOrderAndArrivalAmongEquals) {
  NamedGroups groups;
  SceneNode first, second, third;
  first.renderOrder = 3;
  second.renderOrder = 1;
  third.renderOrder = 3;
  // The second Add of first must not make another entry. Orders 3, 1, 3 then give second, first,
  // third.
  for (SceneNode* node : {&first, &second, &third, &first}) groups.Add(node, "Model");
  NamedGroup* group = groups.Find("Model");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->members, (std::vector<SceneNode*>{&second, &first, &third}));
}

TEST(NamedGroups, NamesCompareExactlyAndEmptiedGroupsStay) {
  NamedGroups groups;
  SceneNode node;
  groups.Add(&node, "ReflectedGeometry");
  EXPECT_EQ(groups.Find("reflectedgeometry"), nullptr);
  groups.Remove(&node, "ReflectedGeometry");
  groups.Remove(&node, "Missing");
  NamedGroup* group = groups.Find("ReflectedGeometry");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->members.empty());
}

}  // namespace
