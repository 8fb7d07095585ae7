// The node types' tests without a device: nodes made through their
// descriptors and released at the end, the scene's playing flag put back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/SceneNode.h"

namespace test {

class MadeNodes : public ::testing::Test {
 protected:
  void TearDown() override {
    SceneManager::Instance().playing = false;
    for (SceneNode* node : made_) DestroyNode(node);
    made_.clear();
  }

  template <class T>
  T* Make() {
    T* node = static_cast<T*>(T::Descriptor()->Create());
    made_.push_back(node);
    return node;
  }
  // Releases a node before the end (it leaves its groups).
  void Destroy(SceneNode* node) {
    for (size_t i = 0; i < made_.size(); ++i) {
      if (made_[i] == node) made_.erase(made_.begin() + static_cast<long>(i));
    }
    DestroyNode(node);
  }

  std::vector<SceneNode*> made_;
};

}  // namespace test
