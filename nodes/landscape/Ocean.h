// A rolling sea of statistical waves: a 32 x 32 spectrum from a Phillips-type
// law drawn once at Init, advanced every frame with the deep-water
// dispersion, turned into heights and sideways displacements by three
// inverse FFTs, and drawn as a 33 x 33-vertex patch of 128 units repeated
// 14 x 14 times around the eye at "OffsetY", scrolled by a drift. With vertex
// shader 2.0 the effect "Ocean" shades it from its own animated normal map,
// the cube map, its reflection of "ReflectedGeometry" and the foam; without,
// the foam shows through the fixed-function stages. Five commands ramp its
// waves, drift, reflection and colours during play.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/BoundingBox.h"
#include "engine/render/Color4.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/TextureHandle.h"
#include "nodes/landscape/FftPlan.h"
#include "nodes/landscape/NormalMapGen.h"
#include "nodes/landscape/WaterReflection.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class Ocean : public SceneNode {
 public:
  static const int RenderLevel = 0;
  static constexpr int GridSide = 32;
  static constexpr int GridValues = GridSide * GridSide;
  static constexpr int VertexSide = GridSide + 1;
  static constexpr int PatchVertices = VertexSide * VertexSide;
  static constexpr int PatchTriangles = 2 * GridSide * GridSide;
  static constexpr int PatchIndices = 3 * PatchTriangles;
  static constexpr float PatchSize = 128.0f;
  static constexpr int PatchesPerSide = 14;
  // 2 pi over a patch of 128 units (pi / 64 in single precision).
  static constexpr double WaveStep = 0.04908738657832146;
  // g = 10.81 in single precision, and its reciprocal.
  static constexpr double Gravity = 10.8100004196167;
  static constexpr double InverseGravity = 0.09250693442946767;

  struct WaveRecord {
    double kx, kz, length, squaredLength;
  };
  // 32 x 32 complex values, element n = 32 r + c, real and imaginary parts apart.
  struct ComplexGrid {
    double re[GridValues];
    double im[GridValues];
  };
  // One ramped value: where it goes, how fast, and what it was when play began.
  struct Ramp {
    float target = 0.0f;
    float rate = 1.0f;
    float saved = 0.0f;
  };
  enum RampedValue {
    RampHeight,
    RampScale,
    RampChopy,
    RampDriftX,
    RampDriftZ,
    RampPena,
    RampReflection,
    RampWaterRed,
    RampWaterGreen,
    RampWaterBlue,
    RampEnvRed,
    RampEnvGreen,
    RampEnvBlue,
    RampCount
  };

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Its values are all in the parameter rollouts.
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  virtual void RenderReflection();

  // ---- The wave simulation ---------------------------------------------
  // The wave records and h0, drawing two Gaussians per element in order.
  void InitSpectrum();
  // One time step, ending with the grid and its normals.
  void UpdateWaves(double dt);
  void TimeStep();
  void ComputeChoppy();
  void ComputeNormals();
  void BuildGrid();
  static double Phillips(double a, const double k[2], const double wind[2]);
  // The polar method over the 15-bit generator.
  static void GaussianPair(double* first, double* second);
  // In place over 2^m values; direction 1 divides by the count, -1 does not.
  static void Fft(int direction, int m, double* re, double* im);
  // The direct transform with Fft's conventions; false for n below 1.
  static bool Dft(int direction, int n, double* re, double* im);
  // Columns, then rows, of the nx x ny values (row r, column c at ny r + c);
  // false when a side is not a power of two or the values do not fit.
  bool Fft2D(ComplexGrid& array, int nx, int ny, int direction);
  // Whether n is a power of two of at least 2, with its exponent m and 2^m.
  static bool IsPowerOfTwo(int n, int* m, int* power);
  static double RandomUnit();
  static double MinusOnePower(int n);

  // ---- Rendering helpers ---------------------------------------------------
  // trunc(eye / (128 scale)) x 128 - 64, in the patch's own units (unscaled
  // when scale is not positive).
  static float SnapEye(float eye, float scale);
  // The drift offset after a step, within 0 .. 128.
  static float Scroll(float offset, float dt, float drift);
  // The 1089 vertices from the grid.
  void FillVertices(MeshVertex* vertices) const;
  // Uniform scaling by scale with the translation of one patch.
  D3DXMATRIX PatchPlace(float px, float pz, float originX, float originZ) const;
  // Whether any of the patch at `place` can reach the view bounded by the
  // planes: a patch wholly outside them would draw no pixel and is skipped.
  // Before the first vertices are written every patch counts as in view.
  bool PatchInView(const D3DXMATRIX& place, const D3DXPLANE* planes) const;
  // The copy's own generator, buffers and target stay; the rest is copied.
  void CopyFrom(const Ocean& source);
  void CopySimulation(const Ocean& source);

  FileParam Cubemap = {{}, {}, "*.*"};
  FileParam foam = {{}, {}, "*.*"};
  Color4 Water_color = Color4(11 / 255.0f, 26 / 255.0f, 25 / 255.0f, 1.0f);
  Color4 Env_color = Color4(107 / 255.0f, 134 / 255.0f, 159 / 255.0f, 1.0f);
  float Height = 0.25f;
  float scale = 1.0f;
  float Chopy = 0.4f;
  float deltaX = -3.0f;
  float deltaZ = 0.0f;
  float OffsetY = 0.0f;
  float refPow = 1.0f;
  float penaPow = 0.15f;
  bool UseFog = false;
  Color4 fog_color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  float fog_distance = 50.0f;
  float fog_begin = 25.0f;
  std::unique_ptr<NormalMapGen> generator;
  TextureHandle bumpTexture;
  TextureHandle fresnelTexture;
  TextureHandle foamTexture;
  TextureHandle cubeMap;
  WaterReflection reflection;
  float scrollX = 0.0f;
  float scrollZ = 0.0f;
  int primitiveCount = PatchTriangles;
  int vertexCount = PatchVertices;
  int vertexBuffer = -1;
  int indexBuffer = -1;
  // The box around the patch's vertices as last written.
  bool patchBoundsKnown = false;
  BoundingBox patchBounds = {0, 0, 0, 0, 0, 0};
  Ramp ramps[RampCount];
  float savedWaterAlpha = 1.0f;
  float savedEnvAlpha = 1.0f;

  WaveRecord waves[GridValues] = {};
  ComplexGrid h0 = {};
  ComplexGrid ht = {};
  ComplexGrid dx = {};
  ComplexGrid dz = {};
  double displaced[GridValues][2] = {};
  double normals[GridValues][3] = {};
  double grid[VertexSide][VertexSide][3] = {};
  double gridNormals[VertexSide][VertexSide][3] = {};
  double wind[2] = {0.0, 7.0};
  float amplitude = 0.00035f;
  double time = 0.0;
  // The dispersion sqrt(|k| g) of each element, fixed at InitSpectrum.
  double omega[GridValues] = {};

 private:
  float* RampedMember(int value);
  void StepRamps(float dt);
  void SetRamp(int value, float target, float t);
  void RenderShaded(float originX, float originZ);
  void RenderFixedFunction(float originX, float originZ);
  const FftPlan& PlanFor(int direction, int m);
  static void Transpose(const ComplexGrid& from, ComplexGrid& to, int rows, int columns);

  // Plans made on first use, one per size and direction; no allocation after.
  std::vector<std::unique_ptr<FftPlan>> plans_;
  ComplexGrid transposed_ = {};
};
