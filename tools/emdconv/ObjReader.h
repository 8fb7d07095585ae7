// Reads a Wavefront OBJ file into EMD contents: positions, normals, texture
// coordinates and polygon faces (fanned into triangles); each "g" or "o"
// group becomes a part and each "usemtl" a material, whose texture is the
// "map_Kd" of the material library when one names it. OBJ is right-handed
// with counter-clockwise fronts and V growing upward; the engine is
// left-handed with clockwise fronts and V growing downward, so Z is negated,
// the corner order reversed and V flipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/EmdContents.h"
#include "tools/emdconv/EmdPartBuilder.h"

class ObjReader {
 public:
  // `folder` is where "mtllib" files are looked for.
  explicit ObjReader(const std::string& folder) : folder_(folder) {}
  // False with `error` naming the line for text that is not a usable OBJ.
  bool Read(const std::string& text, EmdContents* contents, std::string* error);

 private:
  struct Corner {
    int position;
    int uv;      // -1 none
    int normal;  // -1 none
  };
  bool ReadLine(const std::string& line, std::string* error);
  bool ReadFace(const std::string& arguments, std::string* error);
  bool ReadCorner(const std::string& token, Corner* corner, std::string* error) const;
  void AddPolygon(const std::vector<Corner>& corners);
  EmdCornerInput Input(const Corner& corner, const D3DXVECTOR3& faceNormal) const;
  void StartPart(const std::string& name);
  void FinishPart();
  void UseMaterial(const std::string& name);
  void ReadMaterialLibrary(const std::string& file);

  std::string folder_;
  std::vector<D3DXVECTOR3> positions_;
  std::vector<D3DXVECTOR3> normals_;
  std::vector<D3DXVECTOR2> uvs_;
  // Faces of the current part, kept until the part ends, so the part knows
  // whether any corner has a texture coordinate.
  std::vector<std::pair<int, std::vector<Corner>>> faces_;
  std::string partName_ = "default";
  int material_ = -1;
  std::map<std::string, std::string> libraryTextures_;
  std::vector<std::string> materialNames_;
  EmdContents* contents_ = nullptr;
};
