/*
 * Describes the emitters' editable values twice: Declare gives each row a type, a name and a
 * section, and Bind supplies the address of the field behind it. The two are matched by position
 * through the running counter, so a row added, removed or moved in one needs the same change in
 * the other, or values reach the wrong fields.
 */
#include "nodes/objects/ParticaleEmmiterParamTable.h"

#include "nodes/objects/ParticaleEmmiter.h"

void ParticaleEmmiterParamTable::Declare() {
  AddParam(ParamFile, "TexName", "Texture");
  AddParam(ParamColor, "Color", "Texture");
  AddParam(ParamFloat, "Power", "Texture");
  AddParam(ParamBool, "UseAlpha", "Texture");
  AddParam(ParamBool, "UseFog", "Texture");
  AddParam(ParamFloat, "fog_distance", "Texture");
  AddParam(ParamFloat, "fog_begin", "Texture");
  AddParam(ParamFloat, "Gravity", "Gravity");
  AddParam(ParamFloat, "TimeToSpawn", "Spawn properties");
  AddParam(ParamInt, "NumPerSpawn", "Spawn properties");
  AddParam(ParamFloat, "SpawnMinConus", "Spawn properties");
  AddParam(ParamFloat, "SpawnMaxConus", "Spawn properties");
  AddParam(ParamFloat, "WhenBlend", "Spawn properties");
  AddParam(ParamFloat, "InitSize", "Spawn properties");
  AddParam(ParamFloat, "FinalSize", "Spawn properties");
  AddParam(ParamFloat, "MinSpeed", "Spawn properties");
  AddParam(ParamFloat, "MaxSpeed", "Spawn properties");
  AddParam(ParamFloat, "MinTimeLife", "Spawn properties");
  AddParam(ParamFloat, "MaxTimeLife", "Spawn properties");
  AddParam(ParamFloat, "MinRotSpeed", "Rotation");
  AddParam(ParamFloat, "MaxRotSpeed", "Rotation");
}

void ParticaleEmmiterParamTable::Bind(int& counter) {
  // The cast is unchecked, so the owner must be a ParticaleEmmiter or derived from it, as the box
  // type is.
  ParticaleEmmiter* node = static_cast<ParticaleEmmiter*>(GetOwner());
  // This one call covers the first four rows; the 17 single binds below make up the 21.
  BindTextureGroup(counter, &node->TexName, &node->Color.r, &node->Power, &node->UseAlpha);
  BindNext(counter, &node->UseFog);
  BindNext(counter, &node->fog_distance);
  BindNext(counter, &node->fog_begin);
  SpawnSettings& spawn = node->spawn;
  BindNext(counter, &spawn.Gravity);
  BindNext(counter, &spawn.TimeToSpawn);
  BindNext(counter, &spawn.NumPerSpawn);
  BindNext(counter, &spawn.SpawnMinConus);
  BindNext(counter, &spawn.SpawnMaxConus);
  // WhenBlend is a field of the node, not of `spawn`, but keeps its declared place between the
  // cone and the sizes.
  BindNext(counter, &node->WhenBlend);
  BindNext(counter, &spawn.InitSize);
  BindNext(counter, &spawn.FinalSize);
  BindNext(counter, &spawn.MinSpeed);
  BindNext(counter, &spawn.MaxSpeed);
  BindNext(counter, &spawn.MinTimeLife);
  BindNext(counter, &spawn.MaxTimeLife);
  BindNext(counter, &node->MinRotSpeed);
  BindNext(counter, &node->MaxRotSpeed);
}
