// The demo scene loaded as the editor holds it: the engine device on SDL's
// offscreen driver, every content manager on the loose files of a working
// folder (sound through the audio library carried by a built saver, on
// SDL's dummy output), the scene read from "Data/Scene.xml" there. For the
// tests and benchmarks of what works on the loaded scene, as the export.
#pragma once

#include <string>

namespace test {

// With the working folder as the process's; false when the device or the
// scene could not be loaded.
bool LoadDemoScene(const std::string& workingFolder, const std::string& saverExecutable);
void UnloadDemoScene();

}  // namespace test
