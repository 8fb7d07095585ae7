/*
 * Derives the travelled and drawn form of a path from its records, inserts keys, and stores the
 * records as XML. Rebuild is needed whenever the record count changes: it sets the segment count,
 * sizes the line buffer and calls UpdateGeometry, which is enough by itself when records only
 * move. InsertPoint and ReadXml change the records first and then go through Rebuild, so the
 * handles, line strip and lengths used by travel and drawing match the new records.
 */
#include <tinyxml.h>

#include <cmath>

#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/SplinePath.h"

namespace {

// Close to a third, the handle length at which a straight segment runs evenly in its parameter.
const float HandleShare = 0.33f;
const float OpenEndShare = 0.85f;
// Half the handle span of a key inserted between two others.
const float InsertedHandleReach = 7.0f;
// With 5 vertices before the curve and 3 after it, this must add up to VerticesPerSegment, 58.
const int CurveVertices = 50;

MeshVertex LineVertex(const D3DXVECTOR3& p) { return {p.x, p.y, p.z, p.x, p.y, p.z, 0xFFFFFFFF, 0, 0}; }

}  // namespace

void SplinePath::Rebuild() {
  if (recordCount < 2) {
    segmentCount = 0;
    return;
  }
  // Trailing records that do not complete a segment are not travelled.
  segmentCount = (recordCount - 1) / 3;
  if (segmentCount == 0) return;
  // The buffer must have room for the new segment count before UpdateGeometry fills it.
  g_BufferManager.CreateVertexBuffer(lineBuffer, g_BufferManager.meshVertexFormat,
                                     VerticesPerSegment * segmentCount);
  UpdateGeometry();
}

void SplinePath::UpdateGeometry() {
  if (segmentCount == 0) return;
  // Tangents come first, because the line strip and the lengths are both computed from the handles
  // they set.
  GenerateTangents();
  FillLineBuffer();
  ComputeSegmentLengths();
}

void SplinePath::FillLineBuffer() const {
  MeshVertex* vertices = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(lineBuffer));
  if (!vertices) return;
  for (int k = 0; k < segmentCount; ++k) {
    const int key = 3 * k;
    // On a looped path the handle before the closing key is generated by key 0's flag, so that
    // flag decides whether it is drawn.
    const int next = Loped && k == segmentCount - 1 ? 0 : key + 3;
    D3DXVECTOR3 control[4];
    ControlPoints(k, control);
    // One strip runs through the whole path. Side lines go out to a handle or tangent point and
    // back to the key; where there is none, the key is repeated and the line has no length.
    MeshVertex* out = vertices + k * VerticesPerSegment;
    *out++ = LineVertex(control[0]);
    *out++ = LineVertex(points[key].autoGenTangent ? control[0] : control[1]);
    *out++ = LineVertex(control[0]);
    *out++ = LineVertex(points[key].UseTPoint ? TangentPointPosition(key) : control[0]);
    *out++ = LineVertex(control[0]);
    // Dividing by 49 makes the 50 vertices reach both ends, s = 1 at the first and s = 0 at the
    // last.
    for (int j = 0; j < CurveVertices; ++j) {
      *out++ = LineVertex(CurvePoint(control, 1.0f - static_cast<float>(j) / (CurveVertices - 1)));
    }
    *out++ = LineVertex(control[3]);
    *out++ = LineVertex(points[next].autoGenTangent ? control[3] : control[2]);
    *out++ = LineVertex(control[3]);
  }
  g_BufferManager.UnlockVertexBuffer(lineBuffer);
}

void SplinePath::ComputeSegmentLengths() {
  for (int k = 0; k < segmentCount; ++k) {
    D3DXVECTOR3 control[4];
    ControlPoints(k, control);
    D3DXVECTOR3 previous = CurvePoint(control, 1.0f);
    float length = 0;
    // Must use the same chords as Walk, so that a distance equal to the stored length comes out at
    // the segment's end.
    for (int i = 1; i <= WalkSteps; ++i) {
      D3DXVECTOR3 point = CurvePoint(control, 1.0f - static_cast<float>(i) / WalkSteps);
      length += Vec3Length(point - previous);
      previous = point;
    }
    segmentLengths[k] = length;
  }
}

void SplinePath::GenerateTangents() {
  const int n = segmentCount;
  if (n == 0) return;
  auto key = [this](int j) { return points[3 * j].Position(); };
  if (n == 1) {
    D3DXVECTOR3 d = key(1) - key(0);
    D3DXVECTOR3 reach = Vec3Normalised(d) * (HandleShare * Vec3Length(d));
    if (points[3].autoGenTangent) points[2].SetPosition(key(1) - reach);
    if (points[0].autoGenTangent) points[1].SetPosition(key(0) + reach);
  } else {
    for (int j = 0; j < n; ++j) {
      if (!points[3 * j].autoGenTangent) continue;
      // For key 0 the last key before the closing one counts as its predecessor. On an open path
      // that result for record 1 is replaced further down.
      D3DXVECTOR3 previous = key(j == 0 ? n - 1 : j - 1);
      // The tangent runs parallel to the line between the neighbouring keys, while each handle's
      // length follows the gap on its own side. With keys at x 0, 10 and 40, the middle one gets
      // handles at 6.7 and 19.9.
      D3DXVECTOR3 direction = Vec3Normalised(key(j + 1) - previous);
      points[3 * j + 1].SetPosition(key(j) + direction * (HandleShare * Vec3Length(key(j + 1) - key(j))));
      D3DXVECTOR3 before = key(j) - direction * (HandleShare * Vec3Length(previous - key(j)));
      if (j > 0) {
        points[3 * j - 1].SetPosition(before);
      } else if (Loped) {
        // Key 0's arriving handle is the record before the closing key.
        points[3 * n - 1].SetPosition(before);
      }
    }
  }
  if (Loped) return;
  if (points[0].autoGenTangent)
    points[1].SetPosition(key(0) + (points[2].Position() - key(0)) * OpenEndShare);
  // End keys have one neighbour, so their handle goes 85% of the way to the segment's other
  // handle: from 0 towards 60 it lands at 51. With a single segment this step reads the record 1
  // just written above.
  if (points[3 * n].autoGenTangent) {
    points[3 * n - 1].SetPosition(key(n) + (points[3 * n - 2].Position() - key(n)) * OpenEndShare);
  }
}

bool SplinePath::InsertPoint(float px, float py, float pz, float yaw, float pitch, float keyTime) {
  if (selectedRecord < 0 || selectedRecord >= recordCount) return false;
  // A selected handle adds nothing, though the gizmo and the path's own state are still refreshed.
  if (selectedRecord % 3 != 0) {
    SyncGizmo(gizmo);
    Restart(0);
    return false;
  }
  if (recordCount + 3 > Capacity) {
    g_Log.Write("Spline path is full (%i records): no key added", recordCount);
    return false;
  }
  const bool atEnd = selectedRecord == recordCount - 1;
  // Between keys the gap opens after the selected key's leaving handle. With key 3 of 7 records
  // selected, 5 and 6 move to 8 and 9, the new key is 6 and its handles are 5 and 7.
  const int at = atEnd ? recordCount : selectedRecord + 2;
  // Runs from the top down so that no record is overwritten before it has been copied.
  for (int i = recordCount - 1; i >= at; --i) points[i + 3] = points[i];
  recordCount += 3;

  const D3DXVECTOR3 position(px, py, pz);
  const int newKey = atEnd ? at + 2 : at + 1;
  SplinePoint added;
  added.SetPosition(position);
  added.autoGenTangent = true;
  added.keyTime = keyTime;
  points[newKey] = added;
  SetPointRotation(newKey, yaw, pitch);
  SplinePoint handle;
  if (atEnd) {
    // At the end, the first new record is the old last key's leaving handle and starts on that
    // key; the second starts on the new key.
    handle.SetPosition(points[at - 1].Position());
    points[at] = handle;
    handle.SetPosition(position);
    points[at + 1] = handle;
  } else {
    // Only starting places: the new key has autoGenTangent set, so Rebuild generates both of its
    // handles again.
    D3DXVECTOR3 along = Vec3Normalised(points[at + 4].Position() - points[at + 3].Position());
    handle.SetPosition(position - along * InsertedHandleReach);
    points[at] = handle;
    handle.SetPosition(position + along * InsertedHandleReach);
    points[at + 2] = handle;
  }
  selectedRecord = newKey;
  Rebuild();
  SyncGizmo(gizmo);
  Restart(0);
  return true;
}

void SplinePath::SetPointRotation(int index, float yaw, float pitch) {
  if (index < 0 || index >= recordCount) return;
  const float y = yaw * DegreesToRadiansFactor;
  const float p = pitch * DegreesToRadiansFactor;
  // Yaw 0 with pitch 0 looks along +x, yaw 90 along +z, and a positive pitch looks up.
  const D3DXVECTOR3 direction(std::cos(p) * std::cos(y), std::sin(p), std::cos(p) * std::sin(y));
  D3DXMATRIX view;
  BuildLookAtMatrix(view, D3DXVECTOR3(0, 0, 0), direction, D3DXVECTOR3(0, 1, 0));
  // A look-at matrix takes the world into view space; its inverse is the orientation of something
  // facing that way.
  D3DXMatrixInverse(&view, nullptr, &view);
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &view);
  points[index].qx = q.x;
  points[index].qy = q.y;
  points[index].qz = q.z;
  points[index].qw = q.w;
}

// Neither the record count nor the geometry is touched; the tangents follow at the next
// UpdateGeometry.
void SplinePath::PlaceFirstKey(float px, float py, float pz, float yaw, float pitch) {
  points[0].SetPosition(D3DXVECTOR3(px, py, pz));
  points[0].autoGenTangent = true;
  SetPointRotation(0, yaw, pitch);
}

void SplinePath::TakeOwnLineBuffer() {
  // Cleared first, so that Rebuild does not work on the buffer shared with the source path.
  // Without a complete segment it stays -1.
  lineBuffer = -1;
  Rebuild();
}

void SplinePath::WriteXml(TextFileWriter& writer) const {
  WriteFloatProperty(writer, 5, "offset_x", &offsetX);
  WriteFloatProperty(writer, 5, "offset_y", &offsetY);
  WriteFloatProperty(writer, 5, "offset_z", &offsetZ);
  WriteBoolProperty(writer, 5, "Loped", &Loped);
  // Keys and handles are written alike, and only their order tells them apart on reading. keyTime
  // is neither written nor read.
  for (int i = 0; i < recordCount; ++i) {
    const SplinePoint& point = points[i];
    writer.WriteIndented(5, "<Point>\n");
    WriteFloatProperty(writer, 6, "x", &point.x);
    WriteFloatProperty(writer, 6, "y", &point.y);
    WriteFloatProperty(writer, 6, "z", &point.z);
    WriteFloatProperty(writer, 6, "qx", &point.qx);
    WriteFloatProperty(writer, 6, "qy", &point.qy);
    WriteFloatProperty(writer, 6, "qz", &point.qz);
    WriteFloatProperty(writer, 6, "qw", &point.qw);
    WriteBoolProperty(writer, 5, "UseTPoint", &point.UseTPoint);
    if (point.UseTPoint) {
      WriteFloatProperty(writer, 6, "tx", &point.tx);
      WriteFloatProperty(writer, 6, "ty", &point.ty);
      WriteFloatProperty(writer, 6, "tz", &point.tz);
    }
    WriteFloatProperty(writer, 6, "Speed", &point.Speed);
    WriteFloatProperty(writer, 6, "FreezeTime", &point.FreezeTime);
    WriteFloatProperty(writer, 6, "RotSpeed", &point.RotSpeed);
    WriteBoolProperty(writer, 6, "autoGenTangent", &point.autoGenTangent);
    WriteBoolProperty(writer, 6, "useRotation", &point.useRotation);
    writer.WriteIndented(5, "</Point>\n");
  }
}

void SplinePath::ReadXml(const TiXmlElement* properties) {
  // Without an element the path stays as it was and is not rebuilt.
  if (!properties) return;
  ReadFloatProperty(properties, "offset_x", &offsetX);
  ReadFloatProperty(properties, "offset_y", &offsetY);
  ReadFloatProperty(properties, "offset_z", &offsetZ);
  ReadBoolProperty(properties, "Loped", &Loped);
  // Slots are reused without being reset, so a value missing from a Point keeps what its slot held
  // before.
  recordCount = 0;
  int refused = 0;
  for (const TiXmlElement* point = properties->FirstChildElement("Point"); point;
       point = point->NextSiblingElement("Point")) {
    // A full 150 records make 49 segments, which is exactly MaxSegments, so segmentLengths cannot
    // overrun.
    if (recordCount < Capacity) {
      AppendPoint(point);
    } else {
      ++refused;
    }
  }
  if (refused > 0) g_Log.Write("Spline path: %i points beyond %i ignored", refused, Capacity);
  Rebuild();
}

void SplinePath::AppendPoint(const TiXmlElement* element) {
  // The caller must have checked that a slot is free.
  SplinePoint& point = points[recordCount++];
  ReadFloatProperty(element, "x", &point.x);
  ReadFloatProperty(element, "y", &point.y);
  ReadFloatProperty(element, "z", &point.z);
  ReadFloatProperty(element, "qx", &point.qx);
  ReadFloatProperty(element, "qy", &point.qy);
  ReadFloatProperty(element, "qz", &point.qz);
  ReadFloatProperty(element, "qw", &point.qw);
  // Has to be read before the test below, which decides whether the tangent point is read at all.
  ReadBoolProperty(element, "UseTPoint", &point.UseTPoint);
  if (point.UseTPoint) {
    ReadFloatProperty(element, "tx", &point.tx);
    ReadFloatProperty(element, "ty", &point.ty);
    ReadFloatProperty(element, "tz", &point.tz);
  }
  ReadFloatProperty(element, "Speed", &point.Speed);
  ReadFloatProperty(element, "FreezeTime", &point.FreezeTime);
  ReadFloatProperty(element, "RotSpeed", &point.RotSpeed);
  ReadBoolProperty(element, "autoGenTangent", &point.autoGenTangent);
  ReadBoolProperty(element, "useRotation", &point.useRotation);
}
