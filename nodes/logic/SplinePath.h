// A piecewise cubic Bezier path of keys and handles (key, handle, handle,
// key: N segments take 3N+1 records, at most 150), travelled by arc length at
// an interpolated speed with key freezes, a smoothed look direction and key
// orientations, or sampled at key times with constant acceleration per
// segment. It is a value member of the nodes that own a path. Travellers keep
// their own SplineMotionState and copy it into `state` around every Restart
// and Advance. Positions are records plus the path offset.
#pragma once

#include "nodes/logic/SplineMotionState.h"
#include "nodes/logic/SplinePoint.h"
#include "platform/d3dx9/D3DX9Math.h"

class TextFileWriter;
class TiXmlElement;
class TransformGizmo;

class SplinePath {
 public:
  static constexpr int Capacity = 150;
  static constexpr int MaxSegments = (Capacity - 1) / 3;
  // Chords per segment in every arc-length walk.
  static constexpr int WalkSteps = 150;
  static constexpr int VerticesPerSegment = 58;

  SplinePath() = default;

  // ---- Travel ---------------------------------------------------------------
  // Puts the working state at the start of the segment.
  void Restart(int segment);
  // Moves the working state by dt seconds. A path that cannot be travelled
  // (no segments, or all of zero length) is left at once with the end flag
  // set, so that whoever plays it moves on.
  void Advance(float dt);
  // The point `distance` along the segment; the parameter output is the
  // fraction of the segment's parameter range, left alone near the key.
  void PointAtDistance(int segment, float distance, D3DXVECTOR3& out, float& parameter) const;
  // The position at a key time (the records' key times).
  void PointAtTime(float time, D3DXVECTOR3& out, float& parameter) const;
  // At least one segment and a length above 0.0001.
  bool CanTravel() const;
  // Restart or Advance on a traveller's own state: copied in, moved, copied back.
  void RestartState(SplineMotionState& traveller, int segment);
  void AdvanceState(SplineMotionState& traveller, float dt);

  // ---- Files ------------------------------------------------------------------
  void WriteXml(TextFileWriter& writer) const;
  // Keeps the values of missing elements; Point elements beyond the capacity
  // are refused (logged). Ends with Rebuild.
  void ReadXml(const TiXmlElement* properties);

  // ---- Geometry -----------------------------------------------------------------
  // The segment count from the record count (0 unless it is 3N+1 with N >= 1),
  // then the line buffer and UpdateGeometry.
  void Rebuild();
  // Generated tangents, the editor's line strip and the segment lengths.
  void UpdateGeometry();
  void GenerateTangents();

  // ---- Editing used in play -------------------------------------------------
  // Opens three records after the selected key; false when nothing was added
  // (no key selected, or the path is full).
  bool InsertPoint(float px, float py, float pz, float yaw, float pitch, float keyTime);
  // Indices outside 0..record count-1 are ignored.
  void SetPointRotation(int index, float yaw, float pitch);
  // Record 0 at the position, generating its tangents, turned to the angles.
  void PlaceFirstKey(float px, float py, float pz, float yaw, float pitch);
  // After a copy: a line buffer of its own, so the copy draws its own path.
  void TakeOwnLineBuffer();

  // ---- Editing (editor) ------------------------------------------------------
  // Positions given here are stored as record positions (the offset then
  // shifts them); only ApplyGizmo takes the offset off.
  // The line strip and the record markers.
  void Draw() const;
  // Selects the record or tangent point under the cursor (viewport
  // fractions) nearest the camera; neither when none is hit.
  void PickPoint(float cursorX, float cursorY);
  // A key carries its handles (the line buffer is left to the caller); a
  // handle turns its partner away from itself, keeping the partner's length.
  void MoveSelectedPointTo(float px, float py, float pz);
  void MoveSelectedPointBy(float dx, float dy, float dz);
  // Removes the selected key with its arriving handle and the handle before
  // it; refused below 2 records open or 8 looped.
  void DeleteSelectedPoint();
  void ToggleLoop();
  // Over the records, wrapping; a looped path's closing key is skipped.
  void SelectNext();
  void SelectPrevious();
  void ToggleTangentPoint();
  void SetTangentPoint(float px, float py, float pz);
  void ToggleAutoTangent();
  void ToggleUseRotation();
  void ApplySpeedToAll();
  // FreezeTime within 0..100, Speed within 0..35; key 0's also on the closing key.
  void AdjustFreezeTime(float delta);
  void AdjustSpeed(float delta);
  void SetSpeed(float value);
  // Keeps the gizmo and puts into it the selected record (with its turn),
  // the selected tangent point, or with nothing selected the offset.
  void SyncGizmo(TransformGizmo* link);
  // The selection (or with nothing selected the offset) takes the gizmo's place.
  void ApplyGizmo(const TransformGizmo& link);
  bool IsKeySelected() const;
  // The last record of a looped path, which stands on key 0.
  bool IsClosingRecord(int index) const;

  int SegmentCount() const { return segmentCount; }
  float SegmentLength(int segment) const;
  // The record position plus the offset.
  D3DXVECTOR3 RecordPosition(int index) const;
  D3DXVECTOR3 TangentPointPosition(int index) const;

  float offsetX = 0, offsetY = 0, offsetZ = 0;
  SplineMotionState state;
  int selectedRecord = 0;
  int selectedTangentPoint = -1;
  bool Loped = false;
  int recordCount = 1;
  SplinePoint points[Capacity];
  float segmentLengths[MaxSegments] = {};
  // A BufferManager handle, -1 until Rebuild makes it; a copied path must
  // set it to -1 and rebuild to draw its own.
  int lineBuffer = -1;
  int segmentCount = 0;
  TransformGizmo* gizmo = nullptr;

 private:
  struct WalkResult {
    D3DXVECTOR3 point;
    // Fraction of the segment's parameter range from the first key.
    float parameter;
    float accumulated;
    float chord;
  };

  void ControlPoints(int segment, D3DXVECTOR3 (&out)[4]) const;
  D3DXVECTOR3 CurvePoint(const D3DXVECTOR3 (&control)[4], float s) const;
  WalkResult Walk(int segment, float distance) const;
  float SegmentFraction(int segment, float distance) const;
  bool TakeFreeze(float& dt);
  void MoveAlong(float dt);
  void Look(const WalkResult& walk, float dt);
  void Orient();
  void FillLineBuffer() const;
  void ComputeSegmentLengths();
  void AppendPoint(const TiXmlElement* element);
  // The key a handle belongs to (the closing key's is key 0).
  int KeyOfHandle(int handle) const;
  // The handle on the other side of the same key, -1 for none.
  int PartnerOfHandle(int handle) const;
  void TurnPartner(int handle);
  bool IsShownHandle(int index) const;
  bool HitsCursor(const D3DXVECTOR3& point, const D3DXMATRIX& toClip, float cursorX, float cursorY,
                  float& depth) const;
  void MoveRecordBy(int index, const D3DXVECTOR3& delta);
  void CopyKeyZeroToClosing();
};
