// The 21 parameter rows of the sprite emitters, the point and the box type
// alike (each type's descriptor holds a table of its own): the texture
// group, gravity, the spawn properties and the rotation speeds.
#pragma once

#include "scene/ParamTable.h"

class ParticaleEmmiterParamTable : public ParamTable {
 public:
  void Declare() override;
  void Bind(int& counter) override;
};
