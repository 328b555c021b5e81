/*
 * Builds the transforms of a model's parts in steps that the caller chains. restPose gives each
 * node its own transform, sampleClip overwrites only what a clip has keys for, blendPoses mixes
 * two such poses, and partMatrices multiplies the result down the hierarchy. Nothing is remembered
 * between calls, so a pose has to start from restPose before it is sampled, or parts without keys
 * would keep stale values.
 */
#include "render/ModelPose.h"

#include <algorithm>

namespace rc {

namespace {

// The keys around t: index of the one before and how far towards the next (0..1).
std::pair<std::size_t, float> bracket(const std::vector<float>& times, float t) {
    if (times.size() < 2 || t <= times.front()) {
        return {0, 0};
    }
    if (t >= times.back()) {
        return {times.size() - 1, 0};
    }
    // The first key later than t. The returns above leave t strictly between the first and last
    // key, so both neighbours exist: for keys 0, 1, 3 and t = 1.5, next is 2, i is 1 and the
    // fraction is 0.25.
    auto next =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    std::size_t i = next - 1;
    float span = times[next] - times[i];
    return {i, span > 0 ? (t - times[i]) / span : 0};
}

Vec3 sample(const std::vector<float>& times, const std::vector<Vec3>& values, float t) {
    auto [i, f] = bracket(times, t);
    // At or beyond either end f is 0, so values[i + 1] is read only where there is a next key.
    return f > 0 ? lerpUnclamped(values[i], values[i + 1], f) : values[i];
}

Quat sample(const std::vector<float>& times, const std::vector<Quat>& values, float t) {
    auto [i, f] = bracket(times, t);
    return f > 0 ? slerp(values[i], values[i + 1], f) : values[i];
}

} // namespace

Pose restPose(const ModelData& model) {
    Pose pose(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& n = model.nodes[i];
        pose[i] = {n.position, n.rotation, n.scale};
    }
    return pose;
}

void sampleClip(const ModelClip& clip, float seconds, Pose& pose) {
    float t = std::clamp(seconds, 0.0f, clip.duration);
    for (const ModelTrack& track : clip.tracks) {
        PartPose& p = pose[static_cast<std::size_t>(track.node)];
        if (!track.positions.empty()) {
            p.position = sample(track.positionTimes, track.positions, t);
        }
        if (!track.rotations.empty()) {
            p.rotation = sample(track.rotationTimes, track.rotations, t);
        }
        if (!track.scales.empty()) {
            p.scale = sample(track.scaleTimes, track.scales, t);
        }
    }
}

void blendPoses(const Pose& from, Pose& pose, float weight) {
    for (std::size_t i = 0; i < pose.size() && i < from.size(); ++i) {
        pose[i].position = lerp(from[i].position, pose[i].position, weight);
        pose[i].rotation = slerp(from[i].rotation, pose[i].rotation, weight);
        pose[i].scale = lerp(from[i].scale, pose[i].scale, weight);
    }
}

void partMatrices(const ModelData& model, const Pose& pose, const Mat4& base,
                  std::vector<Mat4>& out) {
    out.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const PartPose& p = pose[i];
        Mat4 local =
            Mat4::translation(p.position) * Mat4::rotation(p.rotation) * Mat4::scaling(p.scale);
        int parent = model.nodes[i].parent;
        // Reads the parent's finished matrix in the same pass, so a parent must stand before its
        // children in nodes.
        out[i] = (parent < 0 ? base : out[static_cast<std::size_t>(parent)]) * local;
    }
}

} // namespace rc
