// The move, rotate and scale dialogs that edit the gizmo as numbers. Each
// opens modal with the gizmo's values (kept for its Cancel) in its absolute
// fields and "0" in its offset fields; Enter in an offset field adds the
// offsets. The absolute fields of the move and scale dialogs set the value
// every frame (SceneManager::ApplyTransformDialogs), those of the rotate
// dialog on Enter; Ok keeps what the dialog shows, Cancel restores the kept
// value. A field that does not parse counts as 0. The dialogs change only
// the gizmo: the selection takes the values in the next editor mouse step.
#pragma once

class SceneManager;

namespace TransformDialogs {

void OpenMove(SceneManager& scene);
void ApplyMoveOffsets(SceneManager& scene);
void OpenRotate(SceneManager& scene);
void ApplyRotateOffsets(SceneManager& scene);
// RotationZ(-z) x RotationY(-y) x RotationX(-x): the angles the dialog
// showed build the rotation they came from.
void ApplyRotateAngles(SceneManager& scene);
void OpenScale(SceneManager& scene);
void ApplyScaleOffsets(SceneManager& scene);
// The absolute fields of an open move or scale dialog into the gizmo.
void TakeAbsoluteFields(SceneManager& scene);
// Hides the dialog and ends its modal state.
void Close(const char* dialogId);

}  // namespace TransformDialogs
