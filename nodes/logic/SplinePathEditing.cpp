// The editor's operations on a spline path: drawing, picking, moving records
// with their handles, deleting keys, the loop, the small per-key edits and
// the exchange with the transform gizmo.
#include <algorithm>
#include <cmath>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/SplinePath.h"
#include "scene/TransformGizmo.h"

namespace {

// Colours are in ARGB order: magenta for the selection, cyan for keys, green for handles, red for
// tangent points.
const D3DCOLOR SelectedColour = 0xAAFF00FF;
const D3DCOLOR KeyColour = 0xAA00FFFF;
const D3DCOLOR HandleColour = 0xAA00FF00;
const D3DCOLOR TangentPointColour = 0xAAFF0000;
// MarkerShare and PickShare are both multiplied by ViewDepthScale at the point, one for the drawn
// sphere, the other for the clickable box.
const float MarkerShare = 0.25f;
const float PickShare = 0.5f;
// Starting depth for a pick; a point at this clip depth or beyond cannot be selected.
const float FarthestPick = 500000.0f;
const float MaxFreezeTime = 100.0f;
const float MaxSpeed = 35.0f;
// Complete paths have 4, 7 or 10 records, so a looped path of 7 is refused and one of 10 shrinks
// to 7, keeping two segments.
const int LoopedMinimum = 8;
// A delete takes three records: an open path keeps at least key 0.
const int OpenMinimum = 4;
// Refuses a single segment of 4 records, whose two keys would fall together when closed.
const int LoopMinimum = 5;

// The point `length` from the key, on the side away from `opposite`.
D3DXVECTOR3 Opposite(const D3DXVECTOR3& key, const D3DXVECTOR3& opposite, float length) {
  return key + Vec3Normalised(key - opposite) * length;
}

}  // namespace

bool SplinePath::IsKeySelected() const {
  // The range test comes with the key test, so callers may index `points` with the selection once
  // this is true.
  return selectedRecord >= 0 && selectedRecord < recordCount && selectedRecord % 3 == 0;
}

bool SplinePath::IsClosingRecord(int index) const {
  return Loped && recordCount > 1 && index == recordCount - 1;
}

int SplinePath::KeyOfHandle(int handle) const {
  // A handle right after a key belongs to that key, the other one to the key that follows. Record
  // 4 gives key 3 and record 5 gives key 6, or key 0 if 6 closes the loop.
  if (handle % 3 == 1) return handle - 1;
  const int key = handle + 1;
  return IsClosingRecord(key) ? 0 : key;
}

// On a looped path the handle before the closing key and the one after key 0
// face each other through key 0; an open path's end handles have no partner.
int SplinePath::PartnerOfHandle(int handle) const {
  const int last = recordCount - 1;
  // Handles 2 and 4 are partners through key 3. On a looped path of 7 records, 1 and 5 are
  // partners through key 0.
  if (handle % 3 == 1) {
    if (handle - 1 > 0) return handle - 2;
    return Loped ? last - 1 : -1;
  }
  if (handle + 1 < last) return handle + 2;
  return Loped ? 1 : -1;
}

void SplinePath::TurnPartner(int handle) {
  const int partner = PartnerOfHandle(handle);
  if (partner < 0 || partner >= recordCount) return;
  const D3DXVECTOR3 key = points[KeyOfHandle(handle)].Position();
  // The length is measured before the partner moves, so only its direction changes.
  const float length = Vec3Length(points[partner].Position() - key);
  points[partner].SetPosition(Opposite(key, points[handle].Position(), length));
}

// Keys always; handles only while their key does not generate them.
bool SplinePath::IsShownHandle(int index) const { return !points[KeyOfHandle(index)].autoGenTangent; }

void SplinePath::Draw() const {
  if (recordCount < 2 || segmentCount == 0) return;
  g_RenderDevice.SetTexture(0, nullptr);
  g_BufferManager.SetVertexBuffer(0, lineBuffer);
  // A strip of n vertices draws n - 1 lines.
  g_RenderDevice.DrawPrimitive(D3DPT_LINESTRIP, 0, VerticesPerSegment * segmentCount - 1);
  for (int i = 0; i < recordCount; ++i) {
    if (IsClosingRecord(i)) continue;
    const bool key = i % 3 == 0;
    // The selected record is drawn even if it is a generated handle, because SelectNext and
    // SelectPrevious stop on those too.
    if (i != selectedRecord && !key && !IsShownHandle(i)) continue;
    const SplinePoint& point = points[i];
    const float radius = MarkerShare * ViewDepthScale(point.x, point.y, point.z, g_RenderDevice);
    const D3DXVECTOR3 at = RecordPosition(i);
    const D3DCOLOR colour = i == selectedRecord ? SelectedColour : key ? KeyColour : HandleColour;
    g_RenderDevice.DrawSphere(at.x, at.y, at.z, radius, colour);
    if (!key || !point.UseTPoint) continue;
    const D3DXVECTOR3 target = TangentPointPosition(i);
    g_RenderDevice.DrawSphere(target.x, target.y, target.z, radius, TangentPointColour);
  }
}

bool SplinePath::HitsCursor(const D3DXVECTOR3& point, const D3DXMATRIX& toClip, float cursorX, float cursorY,
                            float& depth) const {
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &point, &toClip);
  const float r = PickShare * ViewDepthScale(point.x, point.y, point.z, g_RenderDevice);
  // `depth` holds the nearest hit so far, so only a closer point passes. Points with no positive
  // clip depth are dropped before the divisions by w.
  if (!(clip.z > 0 && clip.z < depth)) return false;
  // Dividing by w gives -1..1, which is mapped to viewport fractions: x 1 with w 4 becomes 0.625.
  // In y the sign is flipped, as fractions count from the top, so y 1 with w 4 becomes 0.375.
  const bool inX = ((clip.x - r) / clip.w + 1) / 2 < cursorX && cursorX < ((clip.x + r) / clip.w + 1) / 2;
  const bool inY = (1 - (clip.y + r) / clip.w) / 2 < cursorY && cursorY < (1 - (clip.y - r) / clip.w) / 2;
  if (!inX || !inY) return false;
  depth = clip.z;
  return true;
}

void SplinePath::PickPoint(float cursorX, float cursorY) {
  selectedRecord = -1;
  selectedTangentPoint = -1;
  D3DXMATRIX view, projection, toClip;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXMatrixMultiply(&toClip, &view, &projection);
  // One depth serves records and tangent points alike, so they compete and the nearest wins. Each
  // hit clears the other selection, leaving at most one set.
  float depth = FarthestPick;
  for (int i = 0; i < recordCount; ++i) {
    if (IsClosingRecord(i)) continue;
    const bool key = i % 3 == 0;
    if (!key && !IsShownHandle(i)) continue;
    if (HitsCursor(RecordPosition(i), toClip, cursorX, cursorY, depth)) {
      selectedRecord = i;
      selectedTangentPoint = -1;
    }
    if (key && points[i].UseTPoint && HitsCursor(TangentPointPosition(i), toClip, cursorX, cursorY, depth)) {
      selectedTangentPoint = i;
      selectedRecord = -1;
    }
  }
}

void SplinePath::MoveRecordBy(int index, const D3DXVECTOR3& delta) {
  // Out-of-range indices are ignored, so callers can pass a neighbour without a test of their own.
  if (index < 0 || index >= recordCount) return;
  points[index].SetPosition(points[index].Position() + delta);
}

void SplinePath::MoveSelectedPointTo(float px, float py, float pz) {
  if (selectedRecord < 0 || selectedRecord >= recordCount) return;
  const int s = selectedRecord;
  const D3DXVECTOR3 target(px, py, pz);
  if (s % 3 != 0) {
    points[s].SetPosition(target);
    TurnPartner(s);
    UpdateGeometry();
    return;
  }
  // Taken before the key moves; the handles need the same shift to keep the curve's shape around
  // the key.
  const D3DXVECTOR3 delta = target - points[s].Position();
  points[s].SetPosition(target);
  if (recordCount < 2) return;
  if (s > 0) MoveRecordBy(s - 1, delta);
  if (s < recordCount - 1) MoveRecordBy(s + 1, delta);
  // The closing key must stay on key 0, and the handle before it is key 0's arriving handle, so
  // both follow.
  if (s == 0 && Loped) {
    points[recordCount - 1].SetPosition(target);
    MoveRecordBy(recordCount - 2, delta);
  }
}

// Unlike MoveSelectedPointTo, this updates the geometry for keys as well as handles.
void SplinePath::MoveSelectedPointBy(float dx, float dy, float dz) {
  if (selectedRecord < 0 || selectedRecord >= recordCount) return;
  const int s = selectedRecord;
  const D3DXVECTOR3 delta(dx, dy, dz);
  MoveRecordBy(s, delta);
  if (s % 3 != 0) {
    TurnPartner(s);
  } else {
    if (s > 0) MoveRecordBy(s - 1, delta);
    if (s < recordCount - 1) MoveRecordBy(s + 1, delta);
    if (s == 0 && Loped && recordCount > 1) {
      MoveRecordBy(recordCount - 1, delta);
      MoveRecordBy(recordCount - 2, delta);
    }
  }
  UpdateGeometry();
}

void SplinePath::DeleteSelectedPoint() {
  if (recordCount < (Loped ? LoopedMinimum : OpenMinimum)) return;
  const bool hadSelection = selectedRecord >= 0 && selectedRecord < recordCount;
  if (IsKeySelected()) {
    const int s = selectedRecord;
    // Three consecutive records go: the first three for key 0, the last three for the last key,
    // otherwise the key with the handle on either side. Deleting key 3 of 10 records removes 2, 3
    // and 4; the old handles 1 and 5 then shape the joined segment.
    const int first = s == 0 ? 0 : s == recordCount - 1 ? recordCount - 3 : s - 1;
    for (int i = first; i + 3 < recordCount; ++i) points[i] = points[i + 3];
    recordCount -= 3;
    if (selectedRecord > recordCount - 1) selectedRecord = recordCount - 1;
    // The closing key still stands where the old key 0 was. It moves onto the new one, and its
    // arriving handle is laid opposite record 1 at its former length.
    if (s == 0 && Loped) {
      const int last = recordCount - 1;
      const float length = Vec3Length(points[last - 1].Position() - points[last].Position());
      points[last].SetPosition(points[0].Position());
      points[last - 1].SetPosition(Opposite(points[0].Position(), points[1].Position(), length));
    }
    Rebuild();
  }
  // With a handle selected nothing is deleted, but the gizmo is still synced and the path's own
  // state restarted.
  if (!hadSelection) return;
  SyncGizmo(gizmo);
  Restart(0);
}

void SplinePath::ToggleLoop() {
  if (recordCount < LoopMinimum) return;
  // Opening the loop leaves the records where they are; the last key becomes an ordinary one on
  // the same spot as key 0.
  if (Loped) {
    Loped = false;
    return;
  }
  Loped = true;
  const int last = recordCount - 1;
  const D3DXVECTOR3 key0 = points[0].Position();
  // Must be measured before the last key is moved, or the handle's length would be lost.
  const float length = Vec3Length(points[last - 1].Position() - points[last].Position());
  points[last - 1].SetPosition(Opposite(key0, points[1].Position(), length));
  points[last].SetPosition(key0);
  // The last segment interpolates towards the closing key's speed, so a different value there
  // would make the speed jump at the wrap.
  points[last].Speed = points[0].Speed;
  UpdateGeometry();
  SyncGizmo(gizmo);
  if (selectedRecord == last) selectedRecord = 0;
}

void SplinePath::SelectNext() {
  const int count = Loped && recordCount > 1 ? recordCount - 1 : recordCount;
  // With nothing selected (-1) this gives record 0.
  const int next = selectedRecord + 1;
  selectedRecord = next < 0 || next >= count ? 0 : next;
}

void SplinePath::SelectPrevious() {
  const int count = Loped && recordCount > 1 ? recordCount - 1 : recordCount;
  const int previous = selectedRecord - 1;
  // Both a missing selection and one on the closing key lead to the last selectable record.
  selectedRecord = previous < 0 || selectedRecord >= count ? count - 1 : previous;
}

void SplinePath::ToggleTangentPoint() {
  // Look reads UseTPoint from the key a segment starts at, and no segment starts at the last
  // record.
  if (!IsKeySelected() || selectedRecord == recordCount - 1) return;
  points[selectedRecord].UseTPoint = !points[selectedRecord].UseTPoint;
  UpdateGeometry();
}

void SplinePath::SetTangentPoint(float px, float py, float pz) {
  if (!IsKeySelected() || !points[selectedRecord].UseTPoint) return;
  SplinePoint& point = points[selectedRecord];
  point.tx = px;
  point.ty = py;
  point.tz = pz;
  // The line strip contains the line to the tangent point, so it has to be refilled.
  UpdateGeometry();
}

void SplinePath::ToggleAutoTangent() {
  // Only the flag changes here; GenerateTangents acts on it at the next UpdateGeometry.
  if (IsKeySelected()) points[selectedRecord].autoGenTangent = !points[selectedRecord].autoGenTangent;
}

void SplinePath::ToggleUseRotation() {
  if (IsKeySelected()) points[selectedRecord].useRotation = !points[selectedRecord].useRotation;
}

void SplinePath::ApplySpeedToAll() {
  if (selectedRecord < 0 || selectedRecord >= recordCount) return;
  const float speed = points[selectedRecord].Speed;
  for (int k = 0; k < segmentCount; ++k) points[3 * k].Speed = speed;
}

void SplinePath::CopyKeyZeroToClosing() {
  // Acts only when the edit was made on key 0, so the setters can call it after each change.
  if (selectedRecord != 0 || !Loped || recordCount < 2) return;
  points[recordCount - 1].Speed = points[0].Speed;
  points[recordCount - 1].FreezeTime = points[0].FreezeTime;
}

void SplinePath::AdjustFreezeTime(float delta) {
  if (!IsKeySelected()) return;
  SplinePoint& point = points[selectedRecord];
  point.FreezeTime = std::clamp(point.FreezeTime + delta, 0.0f, MaxFreezeTime);
  CopyKeyZeroToClosing();
}

void SplinePath::AdjustSpeed(float delta) {
  if (IsKeySelected()) SetSpeed(points[selectedRecord].Speed + delta);
}

void SplinePath::SetSpeed(float value) {
  if (!IsKeySelected()) return;
  // Clamping here covers AdjustSpeed too: 34 plus a delta of 3 is stored as 35.
  points[selectedRecord].Speed = std::clamp(value, 0.0f, MaxSpeed);
  CopyKeyZeroToClosing();
}

void SplinePath::SyncGizmo(TransformGizmo* link) {
  // Lets the editing methods pass the stored gizmo before one has been set. The pointer is kept
  // but not owned, so the gizmo must outlive its use here.
  if (!link) return;
  gizmo = link;
  const D3DXVECTOR3 offset(offsetX, offsetY, offsetZ);
  // A record takes precedence over a tangent point, as in ApplyGizmo; the two tests must keep the
  // same order. Rotation is written only for a record.
  if (selectedRecord >= 0 && selectedRecord < recordCount) {
    const SplinePoint& point = points[selectedRecord];
    link->Position = RecordPosition(selectedRecord);
    const D3DXQUATERNION turn(point.qx, point.qy, point.qz, point.qw);
    D3DXMatrixRotationQuaternion(&link->Rotation, &turn);
  } else if (selectedTangentPoint >= 0 && selectedTangentPoint < recordCount) {
    link->Position = TangentPointPosition(selectedTangentPoint);
  } else {
    link->Position = offset;
  }
}

void SplinePath::ApplyGizmo(const TransformGizmo& link) {
  const D3DXVECTOR3 offset(offsetX, offsetY, offsetZ);
  const D3DXVECTOR3 local = link.Position - offset;
  if (selectedRecord >= 0 && selectedRecord < recordCount) {
    const D3DXVECTOR3 delta = local - points[selectedRecord].Position();
    // An unmoved gizmo skips the move and the geometry update that comes with it.
    if (delta != D3DXVECTOR3(0, 0, 0)) MoveSelectedPointBy(delta.x, delta.y, delta.z);
    // Handles have no orientation of their own to take; a key takes the gizmo's rotation even when
    // its position did not change.
    if (selectedRecord % 3 != 0) return;
    D3DXQUATERNION turn;
    D3DXQuaternionRotationMatrix(&turn, &link.Rotation);
    SplinePoint& point = points[selectedRecord];
    point.qx = turn.x;
    point.qy = turn.y;
    point.qz = turn.z;
    point.qw = turn.w;
  } else if (selectedTangentPoint >= 0 && selectedTangentPoint < recordCount) {
    SplinePoint& point = points[selectedTangentPoint];
    if (D3DXVECTOR3(point.tx, point.ty, point.tz) == local) return;
    point.tx = local.x;
    point.ty = local.y;
    point.tz = local.z;
    UpdateGeometry();
  } else if (link.Position != offset) {
    offsetX = link.Position.x;
    offsetY = link.Position.y;
    offsetZ = link.Position.z;
    // The vertices are stored with the offset already added, so moving the whole path means
    // refilling them.
    UpdateGeometry();
  }
}
