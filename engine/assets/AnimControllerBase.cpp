/*
 * Supplies the neutral answers that derived controllers override: identity matrices for the bones,
 * points at the origin, part 0 and an untouched technique name.
 */
#include "engine/assets/AnimControllerBase.h"

void AnimControllerBase::Clear() { boneCount = 0; }

void AnimControllerBase::Update(float) {}

void AnimControllerBase::EvaluateBones() {
  for (int i = 0; i < boneCount; ++i) D3DXMatrixIdentity(&bones[i].current);
}

void AnimControllerBase::AppendTechniqueSuffix(char*, size_t) {}

void AnimControllerBase::GetPointPosition(D3DXVECTOR3* out, int, int) { *out = D3DXVECTOR3(0, 0, 0); }

int AnimControllerBase::FindPart(const char*) { return 0; }
