/*
 * Answers questions about the scene from the one SceneManager, so callers need not include the
 * manager's own header.
 */
#include "scene/SceneState.h"

#include "scene/SceneManager.h"

bool IsScenePlaying() { return SceneManager::Instance().playing; }

bool IsScenePaused() { return SceneManager::Instance().paused; }

bool AreHelpersShown() { return SceneManager::Instance().showHelpers; }

int CountObjectNodes() { return static_cast<int>(SceneManager::Instance().Objects().size()); }
