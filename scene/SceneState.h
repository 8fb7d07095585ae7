// The scene's state as every node type reads it.
#pragma once

// Set by SceneManager::StartPlay.
bool IsScenePlaying();
bool IsScenePaused();
bool AreHelpersShown();
// The number of nodes in the object list.
int CountObjectNodes();
