#pragma once
// Posing a model: the parts' local transforms at rest, sampled from a clip at a time, blended
// between two poses (a cross-fade), and turned into a matrix per part. CPU only, no GL.

#include "render/Matrix.h"
#include "render/ModelData.h"

#include <vector>

namespace rc {

struct PartPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};
using Pose = std::vector<PartPose>; // one per node of the model

Pose restPose(const ModelData& model);

// Sets the parts a clip moves to the clip's pose at `seconds` (clamped to the clip; keys run
// in straight lines, rotations along the shorter arc); the other parts keep theirs.
void sampleClip(const ModelClip& clip, float seconds, Pose& pose);

// pose := from blended into pose by weight (0: from, 1: pose unchanged).
void blendPoses(const Pose& from, Pose& pose, float weight);

// Each part's matrix in the world: base (the object's) times its chain of parents.
void partMatrices(const ModelData& model, const Pose& pose, const Mat4& base,
                  std::vector<Mat4>& out);

} // namespace rc
