// The editor's command step, once a frame outside play: the selection's
// panel events, then every row of the command table in order, each testing
// its own condition, so several rows may act in one frame. A command counts
// when its widget was pressed (a left click or Enter) in this input step.
#include "editor/EditorShortcuts.h"
#include "editor/NodeEditing.h"
#include "editor/SceneFileDialogs.h"
#include "editor/TransformDialogs.h"
#include "gui/GuiRoot.h"
#include "platform/window/Window.h"
#include "scene/NodeGfx.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

namespace Keys = EditorShortcuts;

// Widget event codes.
const int kRightRelease = 4, kEnter = 5, kSelectionChanged = 10, kComboSelection = 11, kDoubleClick = 12,
          kPromptAccepted = 13, kTreeDrop = 14;

// Plain function pointers, so the lambdas in the table can capture nothing: a row works only on
// the scene it is handed and on globals. The action returns nothing, so no row can keep the rows
// after it from running.
struct CommandRow {
  bool (*condition)(SceneManager& scene);
  void (*action)(SceneManager& scene);
};

bool Pressed(const char* id) { return IsPanelPressed(id); }

// One Enter in whichever of the three axis fields matches the row once. The action is handed the
// scene and not the field.
bool EnterOnAny(const char* x, const char* y, const char* z) {
  return g_GuiRoot.IsEvent(x, kEnter) || g_GuiRoot.IsEvent(y, kEnter) || g_GuiRoot.IsEvent(z, kEnter);
}

// The dialog of the mode opens on a right release of its button, or on F11
// while the mode is the one in force; not while the gizmo is off.
bool OpensDialog(SceneManager& scene, const char* button, int mode) {
  if (!scene.gizmo.Enabled) return false;
  // A right release on the button opens the dialog whatever mode is in force. F11 has no button of
  // its own, so there the mode picks among the three dialog rows, which pass 1, 2 and 3.
  return g_GuiRoot.IsEvent(button, kRightRelease) ||
         (Keys::Enabled() && Keys::IsStruck(Keys::F11) && scene.TransformMode == mode);
}

void ChooseMode(SceneManager& scene, int mode) {
  // The scene counts its modes from 1 and the gizmo from 0: move is 1 and 0, rotate 2 and 1, scale
  // 3 and 2. Set both together, or the tool shown and the dialog F11 opens would disagree.
  scene.SetTransformMode(mode);
  scene.gizmo.SetMode(mode - 1);
}

// The check button shows what the toggle left.
void ToggleNodeEditor() {
  // The panel's own visibility is read, not the check button, because Ctrl+P comes here without
  // the button having been clicked.
  const bool shown = !g_GuiRoot.IsVisibleById("IDD_NODEED");
  g_GuiRoot.SetVisibleById("IDD_NODEED", shown);
  g_GuiRoot.SetCheckedById("IDCP_HidePanel", shown);
}

void ToggleHelpers(SceneManager& scene) {
  // The scene's flag holds the state and the button is written from it, so the click and Ctrl+O
  // end with the same picture.
  scene.showHelpers = !scene.showHelpers;
  g_GuiRoot.SetCheckedById("IDCP_Additional", scene.showHelpers);
}

// The node's start flag follows what its check box shows.
void TakeStartFlag(SceneManager& scene, const char* box, bool SceneNode::*flag) {
  if (scene.SelectedNode) {
    // The box is read rather than the flag flipped, so the two agree afterwards even if they
    // differed before. The member pointer lets both start flags share this code.
    scene.SelectedNode->*flag = g_GuiRoot.GetCheckedById(box) != 0;
  } else {
    // With no node to take the flag, the press is undone on screen.
    g_GuiRoot.SetCheckedById(box, 0);
  }
}

void CreateNodesOfPressedTypes(SceneManager& scene) {
  // The button ids come from the scene's list and not from constants, which is why this row's
  // condition is always true and the test is made here for each button.
  for (const TypeButton& button : scene.TypeButtons) {
    if (Pressed(button.ButtonId)) NodeEditing::CreateNode(scene, button.TypeKey);
  }
}

// Shift+Delete, not while an edit box has the keys (Delete edits its text).
bool DeleteStruck() { return Keys::Enabled() && Keys::IsShiftHeld() && Keys::IsStruck(Keys::Delete); }

// The order matters when several rows act in one frame. Each mode row stands before its dialog
// row, so the dialog test already sees the mode just chosen, and each Cancel stands after its
// Enter rows, so the kept value is written last.
const CommandRow kCommandRows[] = {
    {[](SceneManager&) { return true; }, CreateNodesOfPressedTypes},
    {[](SceneManager&) { return Pressed("IDCP_CopyNode"); },
     [](SceneManager& s) {
       // The 1 asks for move mode with the gizmo enabled, so the copy can be dragged off its
       // source at once. The Shift-drag passes 0, since a drag is already running.
       s.CopySelected(1);
       s.FillNodeList();
     }},
    {[](SceneManager&) { return Pressed("IDCP_DelNode") || DeleteStruck(); },
     [](SceneManager& s) {
       // The tree's entry rows carry node pointers as their values, and this call frees the node.
       // The list is filled again straight after, so that no row is left pointing at it.
       s.DeleteSelected();
       s.FillNodeList();
     }},
    {[](SceneManager&) { return Pressed("IDCP_Move"); }, [](SceneManager& s) { ChooseMode(s, 1); }},
    {[](SceneManager& s) { return OpensDialog(s, "IDCP_Move", 1); }, TransformDialogs::OpenMove},
    {[](SceneManager&) { return EnterOnAny("IDNDM_oX", "IDNDM_oY", "IDNDM_oZ"); },
     TransformDialogs::ApplyMoveOffsets},
    {[](SceneManager&) { return Pressed("IDNDM_Ok"); },
     [](SceneManager& s) {
       // The typed values are taken before the window is closed; Cancel skips this step and puts
       // the kept value back instead.
       TransformDialogs::TakeAbsoluteFields(s);
       TransformDialogs::Close("IDD_NODEMOVE");
     }},
    {[](SceneManager&) { return Pressed("IDNDM_Cancel"); },
     [](SceneManager& s) {
       // Only the gizmo is put back here. The selection copies the gizmo's values in OnEditorMouse
       // through ApplyGizmo, and that is how the node itself returns.
       s.gizmo.Position = s.KeptPosition;
       TransformDialogs::Close("IDD_NODEMOVE");
     }},
    {[](SceneManager&) { return Pressed("IDCP_Rotate"); }, [](SceneManager& s) { ChooseMode(s, 2); }},
    {[](SceneManager& s) { return OpensDialog(s, "IDCP_Rotate", 2); }, TransformDialogs::OpenRotate},
    {[](SceneManager&) { return EnterOnAny("IDNDR_oX", "IDNDR_oY", "IDNDR_oZ"); },
     TransformDialogs::ApplyRotateOffsets},
    {[](SceneManager&) { return EnterOnAny("IDNDR_pX", "IDNDR_pY", "IDNDR_pZ"); },
     TransformDialogs::ApplyRotateAngles},
    {[](SceneManager&) { return Pressed("IDNDR_Ok"); },
     [](SceneManager&) { TransformDialogs::Close("IDD_NODEROTATE"); }},
    {[](SceneManager&) { return Pressed("IDNDR_Cancel"); },
     [](SceneManager& s) {
       // The rotation goes back by the same route as the position: gizmo first, selection at its
       // next ApplyGizmo.
       s.gizmo.Rotation = s.KeptRotation;
       TransformDialogs::Close("IDD_NODEROTATE");
     }},
    {[](SceneManager&) { return Pressed("IDCP_Scale"); }, [](SceneManager& s) { ChooseMode(s, 3); }},
    {[](SceneManager& s) { return OpensDialog(s, "IDCP_Scale", 3); }, TransformDialogs::OpenScale},
    {[](SceneManager&) { return EnterOnAny("IDNDS_oX", "IDNDS_oY", "IDNDS_oZ"); },
     TransformDialogs::ApplyScaleOffsets},
    {[](SceneManager&) { return Pressed("IDNDS_Ok"); },
     [](SceneManager& s) {
       TransformDialogs::TakeAbsoluteFields(s);
       TransformDialogs::Close("IDD_NODESCALE");
     }},
    {[](SceneManager&) { return Pressed("IDNDS_Cancel"); },
     [](SceneManager& s) {
       s.gizmo.Scale = s.KeptScale;
       TransformDialogs::Close("IDD_NODESCALE");
     }},
    {[](SceneManager&) { return Pressed("IDCP_HidePanel") || Keys::CtrlStruck(Keys::P); },
     [](SceneManager&) { ToggleNodeEditor(); }},
    {[](SceneManager&) { return Pressed("IDCP_Additional") || Keys::CtrlStruck(Keys::O); }, ToggleHelpers},
    {[](SceneManager& s) { return s.SelectedNode && g_GuiRoot.IsEvent("IDNE_NAME", kEnter); },
     [](SceneManager& s) {
       // The row's condition has checked SelectedNode, so it can be used directly. The name goes
       // in as typed, without the numbering UniqueObjectName gives a copy, and the tree is
       // refilled because its rows show names.
       s.SelectedNode->SetName(g_GuiRoot.GetTextById("IDNE_NAME"));
       s.FillNodeList();
     }},
    {[](SceneManager&) { return g_GuiRoot.IsEvent("IDNE_GFXSel", kSelectionChanged); },
     [](SceneManager&) { g_GuiRoot.SetSelectionById("IDNE_GFXSel", 0); }},
    {[](SceneManager&) {
       // Entry 0 adds nothing: it is the entry the row above puts the box back to, so only another
       // index counts as a choice.
       return g_GuiRoot.IsEvent("IDNE_GFXSel", kComboSelection) &&
              g_GuiRoot.GetSelectionById("IDNE_GFXSel") != 0;
     },
     NodeEditing::AddChosenExtension},
    {[](SceneManager& s) { return s.SelectedGfx && Pressed("IDNE_GFXDel"); },
     NodeEditing::RemoveSelectedExtension},
    {[](SceneManager& s) { return s.SelectedNode && g_GuiRoot.IsEvent("IDNE_GFXLIST", kSelectionChanged); },
     NodeEditing::SelectExtensionRow},
    // A new scene has no file yet: its first save asks where it goes.
    {[](SceneManager&) { return Pressed("IDCP_New"); },
     [](SceneManager& s) {
       s.Clear();
       s.ForgetSceneFile();
     }},
    {[](SceneManager&) { return Pressed("IDCP_Load"); }, SceneFileDialogs::Load},
    {[](SceneManager&) { return Pressed("IDCP_Save") || Keys::CtrlStruck(Keys::S); }, SceneFileDialogs::Save},
    {[](SceneManager&) { return Pressed("IDCP_SaveAs"); }, SceneFileDialogs::SaveAs},
    {[](SceneManager&) { return Pressed("IDCP_NodeList"); }, [](SceneManager& s) { s.FillNodeList(); }},
    {[](SceneManager&) { return Pressed("IDNE_NewFolder"); }, [](SceneManager& s) { s.NewFolder(); }},
    {[](SceneManager&) {
       // A double click arrives for node rows too. OpenFolderRename drops those, since a folder's
       // row has the value 0 and a path that is not empty.
       return Pressed("IDNE_RenameFolder") || g_GuiRoot.IsEvent("IDNE_NLIST", kDoubleClick);
     },
     [](SceneManager& s) { s.OpenFolderRename(); }},
    {[](SceneManager&) { return g_GuiRoot.IsEvent("IDD_EditBoxWin", kPromptAccepted); },
     [](SceneManager& s) { s.FinishFolderRename(); }},
    {[](SceneManager&) { return Pressed("IDNE_DeleteFolder"); },
     [](SceneManager& s) { s.DeleteTreeSelection(); }},
    {[](SceneManager&) { return g_GuiRoot.IsEvent("IDNE_NLIST", kTreeDrop); },
     [](SceneManager& s) { s.RebuildFolders(); }},
    {[](SceneManager&) { return g_GuiRoot.IsEvent("IDNE_NLIST", kSelectionChanged); },
     [](SceneManager& s) { s.SelectTreeRow(); }},
    {[](SceneManager&) { return Pressed("IDCP_Start"); }, [](SceneManager& s) { s.StartPlay(); }},
    {[](SceneManager&) { return Pressed("IDCP_Export"); }, SceneFileDialogs::Export},
    {[](SceneManager&) { return Pressed("IDCP_ExportData"); }, [](SceneManager& s) { s.ExportData(); }},
    {[](SceneManager&) { return Pressed("IDNE_Active"); },
     [](SceneManager& s) { TakeStartFlag(s, "IDNE_Active", &SceneNode::ActiveOnStartUp); }},
    {[](SceneManager&) { return Pressed("IDNE_Show"); },
     [](SceneManager& s) { TakeStartFlag(s, "IDNE_Show", &SceneNode::ShowOnStartUp); }},
    {[](SceneManager&) { return Pressed("IDCP_Quit"); }, [](SceneManager&) { PostQuitMessage(0); }},
};

// The selected extension's panel, else the selected node's with the rows
// of its type's table.
void DispatchPanelEvents(SceneManager& scene) {
  if (scene.SelectedGfx) {
    scene.SelectedGfx->OnPanelEvent();
    return;
  }
  SceneNode* node = scene.SelectedNode;
  if (!node) return;
  // The node's own handler runs before the descriptor is looked up, so it gets the event even when
  // the type or its parameter table is missing.
  node->OnPanelEvent();
  NodeTypeDesc* type = node->GetDescriptor();
  if (type && type->GetParamTable()) type->GetParamTable()->HandleWidgetEvents(node);
}

}  // namespace

void SceneManager::DispatchEditorCommands() {
  // Tested once on entry: when the start row begins play, the rows after it still run in that
  // frame.
  if (playing) return;
  // Panel events go first, so an edit reaches the node that was selected when the frame began,
  // before a row can delete it or select another.
  DispatchPanelEvents(*this);
  for (const CommandRow& row : kCommandRows) {
    // Each condition is tested just before its own action, not all of them up front, so a row sees
    // what earlier rows did. After a delete has cleared the selection, for instance, the rename
    // row finds no SelectedNode and is skipped.
    if (row.condition(*this)) row.action(*this);
  }
}
