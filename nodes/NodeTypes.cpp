/*
 * Fills the two type registries with one descriptor per class: node types go to NodeTypeRegistry,
 * extension types to GfxTypeRegistry. The calls are written out by hand, so the order is fixed by
 * this function and does not depend on the order in which static objects of different source files
 * are constructed, which C++ leaves open. Adding a type takes its header above and one call below,
 * placed where the registry walks should meet it.
 */
#include "nodes/NodeTypes.h"

#include "nodes/landscape/Decals.h"
#include "nodes/landscape/FlatOcean.h"
#include "nodes/landscape/GlobalShadow.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/ProjTexture.h"
#include "nodes/landscape/Reflection.h"
#include "nodes/landscape/SkyBox.h"
#include "nodes/landscape/TerraHide.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/logic/AnimScene.h"
#include "nodes/logic/AnimatedCamera.h"
#include "nodes/logic/BC_GameCore.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/Clock2D.h"
#include "nodes/logic/Clock3D.h"
#include "nodes/logic/DualTriger.h"
#include "nodes/logic/GFXTrack.h"
#include "nodes/logic/GN_GameCore.h"
#include "nodes/logic/GN_Tiled_Line.h"
#include "nodes/logic/Messages.h"
#include "nodes/logic/Music.h"
#include "nodes/logic/SFX.h"
#include "nodes/logic/SaverController.h"
#include "nodes/logic/StaticCamera.h"
#include "nodes/logic/Track.h"
#include "nodes/logic/Triger.h"
#include "nodes/logic/XDay.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/Attach.h"
#include "nodes/objects/Back2D.h"
#include "nodes/objects/BillBoards.h"
#include "nodes/objects/DOF.h"
#include "nodes/objects/DirectionLight.h"
#include "nodes/objects/Fade.h"
#include "nodes/objects/Flare.h"
#include "nodes/objects/Glow.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/ParticaleBoxEmmiter.h"
#include "nodes/objects/ParticaleEmmiter.h"
#include "nodes/objects/ParticaleModelBoxEmmiter.h"
#include "nodes/objects/ParticaleModelEmmiter.h"
#include "nodes/objects/PointLight.h"
#include "nodes/objects/PtLFlare.h"
#include "nodes/objects/Sun.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"

// Node types, in this order: "Model", "BillBoards", "Flare",
// "ParticaleBoxEmmiter", "ParticaleEmmiter", "ParticaleModelBoxEmmiter",
// "ParticaleModelEmmiter", "Terrain", "FlatOcean", "Ocean", "SkyBox", "Sun",
// "AmbientLight", "DirectionLight", "PointLight", "Back2D", "Fade", "Glow",
// "DOF", "StaticCamera", "CameraTrack", "AnimatedCamera", "AnimScene",
// "Track", "Triger", "DualTriger", "Music", "SFX", "Clock3D", "Clock2D",
// "SaverController", "Messages", "X Day", "BC_GameCore", "GN_GameCore",
// "GN_Tiled_Line". Extension types, in this order: "Decals", "Grass",
// "GlobalShadow", "TerraHide", "ProjTexture", "Reflection", "PtL Flare",
// "Track", "Attach". A type is registered here once it is built.
void RegisterSceneTypes() {
  NodeTypeRegistry& nodes = NodeTypeRegistry::Instance();
  // Each call passes on what the class's static Descriptor() returns, so no node has to exist yet.
  // Moving a line changes the order of the walks, not just the look of this list. Nothing here
  // guards against a second run, which would repeat every Register call.
  nodes.Register(Model::Descriptor());
  nodes.Register(BillBoards::Descriptor());
  nodes.Register(Flare::Descriptor());
  nodes.Register(ParticaleBoxEmmiter::Descriptor());
  nodes.Register(ParticaleEmmiter::Descriptor());
  nodes.Register(ParticaleModelBoxEmmiter::Descriptor());
  nodes.Register(ParticaleModelEmmiter::Descriptor());
  nodes.Register(Terrain::Descriptor());
  nodes.Register(FlatOcean::Descriptor());
  nodes.Register(Ocean::Descriptor());
  nodes.Register(SkyBox::Descriptor());
  nodes.Register(Sun::Descriptor());
  nodes.Register(AmbientLight::Descriptor());
  nodes.Register(DirectionLight::Descriptor());
  nodes.Register(PointLight::Descriptor());
  nodes.Register(Back2D::Descriptor());
  nodes.Register(Fade::Descriptor());
  nodes.Register(Glow::Descriptor());
  nodes.Register(DOF::Descriptor());
  nodes.Register(StaticCamera::Descriptor());
  nodes.Register(CameraTrack::Descriptor());
  nodes.Register(AnimatedCamera::Descriptor());
  nodes.Register(AnimScene::Descriptor());
  // The key "Track" is used twice, here for a node type and below for the extension GFXTrack. They
  // go to different registries, so neither hides the other in a look-up by key.
  nodes.Register(Track::Descriptor());
  nodes.Register(Triger::Descriptor());
  nodes.Register(DualTriger::Descriptor());
  nodes.Register(Music::Descriptor());
  nodes.Register(SFX::Descriptor());
  nodes.Register(Clock3D::Descriptor());
  nodes.Register(Clock2D::Descriptor());
  nodes.Register(SaverController::Descriptor());
  nodes.Register(Messages::Descriptor());
  // The class name and the key differ here: the key is "X Day", with a space. Look-ups go by the
  // key, so the class name cannot stand in for it.
  nodes.Register(XDay::Descriptor());
  nodes.Register(BC_GameCore::Descriptor());
  nodes.Register(GN_GameCore::Descriptor());
  nodes.Register(GN_Tiled_Line::Descriptor());
  // Extensions hang on a node rather than stand alone; Decals, for one, names "Terrain" as a
  // parent type in its descriptor and casts its parent to that class.
  GfxTypeRegistry& extensions = GfxTypeRegistry::Instance();
  extensions.Register(Decals::Descriptor());
  extensions.Register(Grass::Descriptor());
  extensions.Register(GlobalShadow::Descriptor());
  extensions.Register(TerraHide::Descriptor());
  extensions.Register(ProjTexture::Descriptor());
  extensions.Register(Reflection::Descriptor());
  extensions.Register(PtLFlare::Descriptor());
  extensions.Register(GFXTrack::Descriptor());
  extensions.Register(Attach::Descriptor());
}
