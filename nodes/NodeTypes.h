// The one ordered list of the system's node and extension types.
#pragma once

// Registers every node type, then every extension type, in the order of every
// registry walk: key look-up (the first match wins), the editor's type tabs
// and buttons, and its panel loading. Runs once, before SceneManager::Init.
void RegisterSceneTypes();
