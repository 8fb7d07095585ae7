#include <ctime>

#include "editor/EditorApp.h"
#include "nodes/NodeTypes.h"
#include "platform/system/System.h"

// The scene editor, started in the working folder that holds "Data".
int main() {
  PrepareProcessHeap();
  UseCNumericLocale();
  WatchTerminationSignals();
  CrtSrand(static_cast<unsigned int>(time(nullptr)));
  RegisterSceneTypes();
  EditorApp* app = new EditorApp;  // lives until the process ends
  app->Start(nullptr);
  app->RunEditor();
  return app->exitStatus;
}
