// The one scene of the process: it owns every node in two lists (controllers
// and objects), starts and stops play, updates the nodes every frame, walks
// the render queue to draw them, and reads and writes scene files. It also
// keeps the editor's selection, picking and dialog state; the editor's
// operations that the scene itself runs (the panel layout, the node list,
// the selection, the transform mode) are defined beside it, those only the
// tools' frame runs with the editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DTypes.h"
#include "scene/SceneFolder.h"
#include "scene/SceneNode.h"
#include "scene/TransformGizmo.h"
#include "scene/TypeButton.h"

class BaseWidget;
class NodeGfx;
class NodeTypeDesc;
class PostStage;
class TextFileWriter;
class TiXmlElement;
struct RenderQueueLevel;

class SceneManager {
 public:
  // The code every node and extension update gets from the scene.
  static const int UpdateCode = -34;

  // The scene of the process.
  static SceneManager& Instance();

  SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The editor's picking table: the nodes the last picking ray hit, nearest first.
  static const int PickCapacity = 100;
  struct PickCandidate {
    SceneNode* node;
    float depth;
  };

  // Start-up set-up; the only place the parameter tables are declared, so it
  // runs before the first scene load.
  void Init();

  void StartPlay();
  void StopPlay();
  void PauseAll();
  void ResumeAll();
  // Controllers before objects; a node before its extensions.
  void Update(float dt);
  // The frame walk over the render queue, then, outside play, the helpers
  // and, while a node is selected, the gizmo.
  void Render(float dt, bool helpers);
  // The capture pass and the post-effect chain.
  void RenderPrePostPass();
  // Releases every node and empties the scene.
  void Clear();

  // 0 on success; E_FAIL when the file cannot be parsed or has no "Scene",
  // and the scene and its file name are then left as they were.
  HRESULT LoadScene(const char* path);
  // The file in place of the open scene: parsed first, so a file that fails
  // (E_FAIL) leaves the open scene, its selection and its name as they were.
  HRESULT ReplaceScene(const char* path);
  void ReadNodes(const TiXmlElement* list, std::vector<SceneNode*>& target, int& count, int total);
  // 0 on success; E_FAIL when the file cannot be written, and the old file is
  // then left as it was.
  HRESULT SaveScene(const char* path);
  // The file the scene was last read from or written to as a full path; ""
  // when there is no current scene.
  const std::string& CurrentScenePath() const { return currentScenePath_; }
  // No current scene: a later save asks where to write.
  void ForgetSceneFile();
  void WriteNodes(TextFileWriter& writer, const std::vector<SceneNode*>& list);
  // Every node of both lists plus its extensions.
  int CountNodesAndGfx() const;

  // The stage the frame walk runs before the first level above 24; none by default.
  void SetPostStage(PostStage* stage) { postStage_ = stage; }

  std::vector<SceneNode*>& Controllers() { return controllerRoot_.children; }
  std::vector<SceneNode*>& Objects() { return objectRoot_.children; }

  // ---- Editor operations the scene runs ------------------------------------
  // Places the control panel, the node editor and every type panel for the
  // display size in force (the skin's pixel metrics).
  void LayoutEditorPanels();
  // 1 move, 2 rotate, 3 scale: exactly the matching check button is checked;
  // other values change only the mode.
  void SetTransformMode(int mode);
  // Rebuilds the node tree: the folders, then the controllers and objects.
  void FillNodeList();
  // Makes (node, gfx) the selection, either may be null, and rebuilds the
  // node editor for it; without a node the gizmo lets go and stays off.
  void Select(SceneNode* node, NodeGfx* gfx);
  // Back to no picking candidates and no last click.
  void ResetPicking();

  // ---- Editor entry points of the tools' frame ------------------------------
  void DispatchEditorCommands();
  void OnEditorMouse(const MouseStep& step);
  void OnEditorKeys();
  // The selection reads its panel, then the absolute fields of an open move
  // or scale dialog go into the gizmo; every frame, after the command step.
  void ApplyTransformDialogs();
  // The exports of the current scene (none without one): a stand-alone
  // screensaver as the INI at the full path describes it, and the plain copy.
  bool ExportPackage(const char* iniPath);
  bool ExportData();

  // ---- Editor tools of the tools' frame (defined with the editor) -----------
  // The candidates of a picking click at the viewport fractions: the visible,
  // saved object nodes with a meaningful box whose box (moved by the node's
  // position) the ray through the point meets and whose position lies in
  // front of the eye, nearest position first, the 100 nearest kept.
  void CollectPickCandidates(float nx, float ny);
  // A copy of the selected object node, unless its type may not be copied,
  // named "<Name>_<n>" and selected; a controller is never copied. With
  // setMoveMode (the copy button), also switches to move mode.
  void CopySelected(int setMoveMode);
  // Releases and frees the selected node; the caller refills the node tree.
  void DeleteSelected();
  // "<base>_<n>" from n = the number of objects up, unique among the objects
  // and short enough for the node tree's rows.
  std::string UniqueObjectName(const char* base);
  // The folder list and every node's TreePath read back from the node tree.
  void RebuildFolders();
  // The folder commands on the node tree's selected row.
  void NewFolder();
  // The text prompt on the selected folder's last name, for FinishFolderRename.
  void OpenFolderRename();
  void FinishFolderRename();
  void DeleteTreeSelection();
  void SelectTreeRow();
  // The scene around the camera's eye, rendered into a cube map and saved as
  // "cubemap.dds" in the working folder; runs outside the frame's scene.
  // View, projection, viewport, render target and the show-helpers flag are
  // as before afterwards; a target that cannot be made is logged and
  // nothing is written, and a failed write leaves the old file whole.
  void CaptureCubeMap();

  bool playing = false;
  bool paused = false;
  bool showHelpers = false;
  float CamSpeed = 1.5f;
  // The running number of new folder names.
  int FolderIndex = 0;
  std::vector<SceneFolder> sceneFolders;
  // Editor state.
  TransformGizmo gizmo;
  int TransformMode = 1;
  SceneNode* SelectedNode = nullptr;
  NodeGfx* SelectedGfx = nullptr;
  // The scene file's folder relative to the working folder (the whole
  // folder for a file outside it), and its name; no name: no current scene.
  std::string CurrentSceneFolder;
  std::string CurrentSceneName;
  // The file title chosen in the last scene file dialog.
  char DialogSceneTitle[128] = {};
  // The gizmo's values when a transform dialog opened, for its Cancel.
  D3DXVECTOR3 KeptPosition = D3DXVECTOR3(0, 0, 0);
  D3DXMATRIX KeptRotation;
  D3DXVECTOR3 KeptScale = D3DXVECTOR3(1, 1, 1);
  // The text the rename-folder dialog edits.
  char FolderNameBuffer[512] = {};
  // One per node type, in registration order: the buttons that create them.
  std::vector<TypeButton> TypeButtons;
  PickCandidate PickCandidates[PickCapacity] = {};
  int PickCount = 0;
  int PickIndex = -1;
  // Where the last picking click was, as fractions of the viewport.
  float LastClickX = -1, LastClickY = -1;
  // A Shift-drag copy was made and its drag has not ended.
  bool DragCopied = false;

 private:
  struct CameraValues {
    float xc, yc, zc, alpha, betta;
  };

  // Every node, controllers first, each list in order.
  template <class Visit>
  void ForEachNode(Visit visit);
  void RenderLevelEntries(const RenderQueueLevel& level, float dt, bool capture);
  void CreateHelperBuffers();
  // The editor's type panels with their parameter rollouts (the tables are
  // declared here, GUI or not), the material rollouts and the extension
  // panels.
  void BuildTypePanels();
  // A tab per type category and a button per type in the type panel.
  void BuildTypeButtons();
  void AddTypeButton(NodeTypeDesc* descriptor, BaseWidget* typePanel);
  void DrawHelpers(bool helpers);
  void DrawSelectionBox(SceneNode* node);
  void DrawGizmo();
  void RebindParamTables();
  void KeepSceneFileName(const char* path);
  HRESULT ReadScene(const TiXmlElement* scene);
  // The old selection's name, flags, panel and gizmo link let go.
  void LeaveSelection();
  void FillExtensionLists(SceneNode* node, NodeGfx* gfx);
  void LinkGizmo(SceneNode* node, NodeGfx* gfx);
  void ReadHeader(const TiXmlElement* scene);
  void ReadFolders(const TiXmlElement* scene);
  SceneNode* ReadNode(const TiXmlElement* element, int& count, int total);
  void ReadNodeProperties(SceneNode* node, NodeTypeDesc* descriptor, const TiXmlElement* properties);
  void ReadNodeExtensions(SceneNode* node, const char* key, const TiXmlElement* element, int& count,
                          int total);
  void ReportProgress(int count, int total);
  void WriteScene(TextFileWriter& writer);
  void WriteNode(TextFileWriter& writer, SceneNode* node);
  void WriteExtensions(TextFileWriter& writer, SceneNode* node);
  // The editor's tools.
  void MouseStepAfterGizmo(const MouseStep& step, bool overGui);
  void CopyOnShiftDrag(bool leftDown, bool overGui);
  bool PassMouseOn(const MouseStep& step);
  void PickAt(float nx, float ny);
  void AddPickCandidate(SceneNode* node, float depth);
  void RunShortcuts();
  void AddCopy(SceneNode* source);
  SceneNode* NodeOfRow(intptr_t value);
  void AddSceneFolder(const std::string& path, int state);
  std::vector<SceneNode*> NodesInFolder(const std::string& path);
  void DeleteNode(SceneNode* node);

  SceneNode controllerRoot_;
  SceneNode objectRoot_;
  CameraValues keptCamera_ = {};
  // The editor's projection, kept with the camera: a show's cameras set
  // their own lens during play.
  D3DXMATRIX keptProjection_{};
  SceneNode* progressNode_ = nullptr;
  PostStage* postStage_ = nullptr;
  // The post-effect chain reads the back buffer, not a cube face: it is
  // left out while the faces are drawn.
  bool capturingCubeMap_ = false;
  // The left button's press has made its pick; the next needs a release.
  bool pickPressUsed_ = false;
  int gridBuffer_ = -1;
  int boxBuffer_ = -1;
  // The node name the selection put into the name field, as the field
  // holds it: the old node is renamed only when the user changed it.
  std::string shownName_;
  std::string currentScenePath_;
};
