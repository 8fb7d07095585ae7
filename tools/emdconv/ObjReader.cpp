/*
 * Parses OBJ text line by line into EmdContents. Positions, normals and UVs gather in lists for
 * the whole text, because face indices count across groups, while faces wait in faces_ until a new
 * group or the end makes FinishPart turn them into a part. Each face records the material in force
 * when it was read, and a library must come before the "usemtl" that wants its texture. Mirroring
 * Z on input obliges FinishPart to swap corners.
 */
#include "tools/emdconv/ObjReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/system/System.h"

namespace {

// Stripping "\r" matters as well: getline leaves it on lines with Windows endings.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A token must be a number to its last character, so "1.5x" fails, and so does "1e50", which is
// out of float range. strtof follows the locale's decimal point, which is why main sets the C
// numeric locale first.
bool ReadFloats(std::istringstream& in, float* values, int count) {
  for (int i = 0; i < count; ++i) {
    std::string token;
    if (!(in >> token)) return false;
    char* end = nullptr;
    // strtof sets errno only on an error, so an old value has to be cleared.
    errno = 0;
    values[i] = strtof(token.c_str(), &end);
    if (*end != '\0' || errno == ERANGE) return false;
  }
  return true;
}

// An OBJ index (1-based, negative from the end) as a list index, -1 when it
// names nothing in a list of `count`.
int ListIndex(const std::string& text, size_t count) {
  char* end = nullptr;
  long value = strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return -1;
  // With 10 entries, 1 gives 0, -1 gives 9, and -11 gives -1, which the range test refuses. Zero
  // is never a valid OBJ index.
  long index = value > 0 ? value - 1 : static_cast<long>(count) + value;
  return value != 0 && index >= 0 && index < static_cast<long>(count) ? static_cast<int>(index) : -1;
}

// The texture's own file name: textures load from the mesh's folder.
std::string FileNamePart(const std::string& path) {
  // Both separators count, since libraries may hold Windows paths: "..\tex\wall.dds" gives
  // "wall.dds".
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Fail(std::string* error, const char* text) {
  *error = text;
  return false;
}

}  // namespace

bool ObjReader::Read(const std::string& text, EmdContents* contents, std::string* error) {
  *contents = EmdContents();
  // The helpers add parts and materials through this pointer, so it must be set before the first
  // line is read.
  contents_ = contents;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!ReadLine(line, error)) {
      *error = "line " + std::to_string(number) + ": " + *error;
      *contents = EmdContents();
      return false;
    }
  }
  // No keyword closes the last group, so its faces are still waiting here.
  FinishPart();
  if (contents->parts.empty()) {
    *error = "no faces";
    return false;
  }
  return true;
}

bool ObjReader::ReadLine(const std::string& line, std::string* error) {
  std::istringstream in(line);
  std::string keyword;
  if (!(in >> keyword) || keyword[0] == '#') return true;
  std::string rest;
  std::getline(in, rest);
  std::istringstream arguments(rest);
  float v[3] = {0, 0, 0};
  if (keyword == "v" || keyword == "vn") {
    if (!ReadFloats(arguments, v, 3)) return Fail(error, "expected three numbers");
    // Right-handed to left-handed: Z is mirrored.
    (keyword == "v" ? positions_ : normals_).push_back(D3DXVECTOR3(v[0], v[1], -v[2]));
  } else if (keyword == "vt") {
    if (!ReadFloats(arguments, v, 1)) return Fail(error, "expected a texture coordinate");
    // The second coordinate may be missing; v[1] then stays 0.
    ReadFloats(arguments, v + 1, 1);
    // OBJ measures V from the bottom, Direct3D from the top: 0.25 becomes 0.75.
    uvs_.push_back(D3DXVECTOR2(v[0], 1.0f - v[1]));
  } else if (keyword == "f") {
    return ReadFace(rest, error);
  } else if (keyword == "g" || keyword == "o") {
    StartPart(Trim(rest).empty() ? "default" : Trim(rest));
  } else if (keyword == "usemtl") {
    UseMaterial(Trim(rest));
  } else if (keyword == "mtllib") {
    ReadMaterialLibrary(Trim(rest));
  }
  // Unknown keywords, such as "s" for smoothing, are passed over without an error.
  return true;
}

// Accepts "v", "v/vt", "v//vn" and "v/vt/vn". An omitted UV or normal becomes -1, while one that
// is given but does not resolve is an error.
bool ObjReader::ReadCorner(const std::string& token, Corner* corner, std::string* error) const {
  size_t first = token.find('/');
  size_t second = first == std::string::npos ? std::string::npos : token.find('/', first + 1);
  std::string position = token.substr(0, first);
  // For "3/7" second is npos; the length is then huge and substr stops at the end of the token.
  std::string uv = first == std::string::npos ? "" : token.substr(first + 1, second - first - 1);
  std::string normal = second == std::string::npos ? "" : token.substr(second + 1);
  // Resolved against the lists as they stand now, so vertices must precede their faces and
  // negative indices count back from this line.
  corner->position = ListIndex(position, positions_.size());
  corner->uv = uv.empty() ? -1 : ListIndex(uv, uvs_.size());
  corner->normal = normal.empty() ? -1 : ListIndex(normal, normals_.size());
  bool valid =
      corner->position >= 0 && (uv.empty() || corner->uv >= 0) && (normal.empty() || corner->normal >= 0);
  if (!valid) *error = "face corner \"" + token + "\" names a vertex that does not exist";
  return valid;
}

bool ObjReader::ReadFace(const std::string& arguments, std::string* error) {
  std::istringstream in(arguments);
  std::vector<Corner> corners;
  std::string token;
  while (in >> token) {
    Corner corner;
    if (!ReadCorner(token, &corner, error)) return false;
    corners.push_back(corner);
  }
  if (corners.size() < 3) return Fail(error, "a face needs three corners");
  faces_.emplace_back(material_, corners);
  return true;
}

void ObjReader::StartPart(const std::string& name) {
  // The waiting faces belong to the old name, so they are turned into a part before it changes.
  FinishPart();
  partName_ = name;
}

EmdCornerInput ObjReader::Input(const Corner& corner, const D3DXVECTOR3& faceNormal) const {
  EmdCornerInput input;
  input.position = positions_[corner.position];
  // Without a normal of its own the corner takes the triangle's, which gives flat shading.
  input.normal = corner.normal >= 0 ? normals_[corner.normal] : faceNormal;
  if (corner.uv >= 0) input.uv = uvs_[corner.uv];
  return input;
}

void ObjReader::FinishPart() {
  // A group without faces leaves no part, as when "o" is followed directly by "g".
  if (faces_.empty()) return;
  // The builder decides on UVs for a whole part, so one corner with a UV is enough; corners
  // without one use (0, 0).
  bool withUv = false;
  for (const auto& face : faces_) {
    for (const Corner& corner : face.second) withUv = withUv || corner.uv >= 0;
  }
  EmdPartBuilder builder(partName_.c_str(), withUv);
  for (const auto& face : faces_) {
    builder.UseMaterial(face.first);
    const std::vector<Corner>& c = face.second;
    // Cuts the polygon into a fan around corner 0: a quad gives (0, 2, 1) and (0, 3, 2).
    for (size_t i = 1; i + 1 < c.size(); ++i) {
      // The mirrored triangle (0, i, i + 1) keeps its front as (0, i + 1, i).
      const D3DXVECTOR3& a = positions_[c[0].position];
      // The edges follow the swapped order, so the normal points to the front of the triangle that
      // is added.
      D3DXVECTOR3 ab = positions_[c[i + 1].position] - a, ac = positions_[c[i].position] - a, normal;
      D3DXVec3Cross(&normal, &ab, &ac);
      D3DXVec3Normalize(&normal, &normal);
      builder.AddTriangle(Input(c[0], normal), Input(c[i + 1], normal), Input(c[i], normal));
    }
  }
  contents_->parts.push_back(builder.Part());
  faces_.clear();
}

void ObjReader::UseMaterial(const std::string& name) {
  for (size_t i = 0; i < materialNames_.size(); ++i) {
    if (materialNames_[i] == name) {
      material_ = static_cast<int>(i);
      return;
    }
  }
  // Created at first use, so library materials that no "usemtl" names take no entry.
  EmdMaterial material;
  auto texture = libraryTextures_.find(name);
  if (texture != libraryTextures_.end()) {
    material.textureCount = 1;
    material.textureNames[0] = texture->second;
  }
  // Grows in step with contents_->materials, because material_ is an index into both.
  materialNames_.push_back(name);
  contents_->materials.push_back(material);
  material_ = static_cast<int>(materialNames_.size()) - 1;
}

// Only "newmtl" and "map_Kd" matter: the engine's materials hold textures.
// A library that cannot be read leaves its materials untextured.
void ObjReader::ReadMaterialLibrary(const std::string& file) {
  std::string text;
  if (!ReadWholeFile(ResolvePath((folder_ + "/" + file).c_str()), &text)) {
    fprintf(stderr, "emdconv: material library %s not read; its materials stay untextured\n", file.c_str());
    return;
  }
  std::istringstream lines(text);
  std::string line, current;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    std::string rest;
    std::getline(in, rest);
    if (keyword == "newmtl") current = Trim(rest);
    // The rest of the line is one path, so names with spaces survive. A map before any "newmtl"
    // has no owner and is skipped.
    if (keyword == "map_Kd" && !current.empty()) libraryTextures_[current] = FileNamePart(Trim(rest));
  }
}
