/*
 * Turns the scene's model references into instances with world matrices, a tint and a culling
 * sphere, once per frame. For each reference, collect picks and samples a clip, turns the wheels
 * on top of that pose, finds the base matrix and multiplies out the parts. A Playback per
 * reference carries the clip, its time and the distance rolled from one frame to the next; its
 * frame number tells whether the reference was posed in the previous call. Attached models read
 * the matrices of ancestors already collected in the same pass, so the order of the scene's
 * objects matters.
 */
#include "render/ModelScene.h"

#include "platform/anim/Animator.h"
#include "platform/ui/ModelReference.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

// The slot takes the upper 32 bits and the generation the lower ones, so a slot with another
// generation gets a playback of its own.
std::uint64_t keyOf(const ModelReference& ref) {
    auto h = ref.handle();
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

// Gives 0 when no state has the current name; pose then runs the clip at its own speed.
float lengthOf(const Animator& a) {
    for (const AnimatorState& s : a.states) {
        if (s.name == a.currentState()) {
            return s.length;
        }
    }
    return 0;
}

// How far a moving model's parts may reach beyond its sphere at rest (a fold into a vehicle, a
// flip, a kick): its culling sphere grows by this much.
constexpr float kAnimatedReach = 1.6f;
// Travel in one frame beyond this is a jump (a teleport, a respawn), not driving.
constexpr float kMaxFrameTravel = 20;

} // namespace

void ModelScene::collect(const World& world, const SceneSnapshot& scene) {
    ++frame_;
    count_ = 0;
    byObject_.clear();
    for (GameObject* o : scene.objects) {
        for (const ModelReference* ref : o->getComponents<ModelReference>()) {
            if (!ref->enabled()) {
                continue;
            }
            const ModelData& model = library_.get(ref->model);
            Playback& playback = playbacks_[keyOf(*ref)];
            // frame_ has already moved on, so a playback used in the previous call has frame + 1
            // equal to it. A new entry has no model yet and counts as fresh.
            const bool fresh = playback.model != &model || playback.frame + 1 != frame_;
            if (playback.model != &model) {
                playback = {};
                playback.model = &model;
            }
            // pose resets every part to rest before sampling, so the wheels have to be turned
            // after it.
            pose(world, model, *o, playback, fresh, pose_);
            turnWheels(model, *o, playback, fresh, pose_);
            playback.frame = frame_;

            const Mat4 local =
                Mat4::translation(ref->offset) * Mat4::rotation(Quat::euler(ref->rotation));
            std::optional<Mat4> attached = attachPoint(*ref);
            const Transform& t = o->transform();
            // The attach matrix is already in world space and replaces the object's own transform
            // altogether. Without one, the object's transform is used.
            const Mat4 base = attached
                                  ? *attached * local
                                  : Mat4::translation(t.position()) * Mat4::rotation(t.rotation()) *
                                        Mat4::scaling(t.lossyScale()) * local;
            // Old instances are overwritten rather than destroyed, so their parts vectors keep
            // their memory; count_ marks how many are current.
            if (count_ == instances_.size()) {
                instances_.emplace_back();
            }
            ModelInstance& inst = instances_[count_++];
            inst.model = &model;
            inst.object = o;
            inst.name = &ref->model;
            inst.tint = ref->tint;
            inst.castShadows = ref->castShadows;
            partMatrices(model, pose_, base, inst.parts);
            // The columns' lengths are the scales along the axes, and the longest keeps the sphere
            // big enough under uneven scaling. With scales 1, 2, 1 and a moving model of radius
            // 0.5 the result is 2 * (0.5 + 1.6) = 4.2.
            float longest = 0;
            for (int col = 0; col < 3; ++col) {
                longest = std::max(
                    longest, Vec3{base.at(0, col), base.at(1, col), base.at(2, col)}.magnitude());
            }
            const bool moves = !model.clips.empty() || !wheelsOf(model).empty();
            inst.centre = base.transformPoint(model.centre);
            inst.radius = longest * (moves ? model.radius + kAnimatedReach : model.radius);
            // An index, because growing instances_ may move its elements. If an object has several
            // references, the last one collected is the one found by attached children.
            byObject_[o] = count_ - 1;
        }
    }
    // What was not drawn this frame starts afresh when it shows again.
    std::erase_if(playbacks_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

void ModelScene::pose(const World& world, const ModelData& model, const GameObject& object,
                      Playback& playback, bool fresh, Pose& out) {
    out = restPose(model);
    const ClipVocabulary& clips = library_.clips();
    const Animator* animator = object.getComponent<Animator>();
    const bool driven = animator && !animator->currentState().empty();
    std::string clipName =
        driven ? clips.clipFor(animator->currentState(),
                               [animator](const std::string& b) { return animator->getBool(b); })
               : std::string("Idle");
    const auto stateTime = static_cast<float>(driven ? animator->stateTime() : world.time());
    const std::size_t plays = driven ? animator->playCount() : 0;
    const ModelClip* clip = model.findClip(clipName);

    // The play count tells a restart of the same state from its continuation, which the name alone
    // cannot.
    if (clipName != playback.clip || plays != playback.plays) {
        // A new clip (or the same state played again) fades in from where the last one was.
        if (fresh || playback.clip.empty()) {
            playback.fadeFrom.clear();
        } else {
            playback.fadeFrom = playback.clip;
            playback.fadeFromTime = playback.time;
        }
        playback.clip = std::move(clipName);
        playback.plays = plays;
    }
    // The rest pose stands when there is nothing to sample, and fmod below never divides by 0. The
    // name was stored all the same, so a later change fades from the rest pose.
    if (!clip || clip->duration <= 0) {
        playback.time = 0;
        return;
    }
    float t = 0;
    if (!driven || clips.loops(playback.clip)) {
        t = std::fmod(stateTime, clip->duration);
    } else {
        const float length = lengthOf(*animator);
        // Stretches the clip over the state: a 1 s clip in a 2 s state is at 0.25 s after 0.5 s.
        // Without a length it runs in real time, and sampleClip holds it at its end.
        t = length > 0 ? std::clamp(stateTime / length, 0.0f, 1.0f) * clip->duration : stateTime;
    }
    playback.time = t;
    sampleClip(*clip, t, out);

    const float fade = clips.crossFadeSeconds();
    // The old clip stays frozen at fadeFromTime while the new one gains weight: 0.05 s into a 0.2
    // s fade the new pose counts for a quarter. Undriven models are left out because their
    // stateTime is the world's clock, not time since the change.
    if (!playback.fadeFrom.empty() && driven && fade > 0 && stateTime < fade) {
        Pose from = restPose(model);
        if (const ModelClip* old = model.findClip(playback.fadeFrom)) {
            sampleClip(*old, playback.fadeFromTime, from);
        }
        blendPoses(from, out, stateTime / fade);
    } else {
        playback.fadeFrom.clear();
    }
}

const std::vector<std::pair<int, float>>& ModelScene::wheelsOf(const ModelData& model) {
    // The entry is made even for a model without wheels, so the vertices are scanned only once per
    // model. The key is the model's address, which must therefore stay the same.
    auto [it, added] = wheels_.try_emplace(&model);
    if (added) {
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            if (model.nodes[n].name.rfind("Wheel", 0) != 0) {
                continue;
            }
            // How far the wheel reaches from its axle: the distance it rolls in a turn / 2 pi.
            float radius = 0;
            for (std::size_t v = 0; v < model.vertexCount(); ++v) {
                const float* f = &model.vertices[v * kModelVertexFloats];
                // Element 11 of a vertex is the index of its node. Elements 1 and 2 are measured
                // across the x axis, the one turnWheels rotates about: 0.3 and 0.4 give a radius
                // of 0.5.
                if (static_cast<std::size_t>(f[11]) == n) {
                    radius = std::max(radius, std::sqrt(f[1] * f[1] + f[2] * f[2]));
                }
            }
            // Keeps a radius near 0 out of the division in turnWheels.
            if (radius > 0.01f) {
                it->second.emplace_back(static_cast<int>(n), radius);
            }
        }
    }
    return it->second;
}

void ModelScene::turnWheels(const ModelData& model, const GameObject& object, Playback& playback,
                            bool fresh, Pose& pose) {
    const auto& wheels = wheelsOf(model);
    if (wheels.empty()) {
        return;
    }
    const Transform& t = object.transform();
    const Vec3 travel = t.position() - playback.lastPosition;
    // Updated even on a fresh frame or a jump, so the next frame measures only its own travel.
    playback.lastPosition = t.position();
    if (!fresh && travel.magnitude() < kMaxFrameTravel) {
        // Only the part of the travel along the object's forward axis counts: sliding sideways
        // adds nothing and reversing turns the wheels back.
        playback.rolled += dot(travel, t.rotation() * Vec3::forward());
    }
    for (const auto& [node, radius] : wheels) {
        // Distance over radius is the angle in radians, cut to less than one turn: 4 m on a 0.5 m
        // wheel is 8 rad, which leaves about 1.72 rad or 98 degrees.
        const float turn = std::fmod(playback.rolled / radius, 2 * kPi) * kRadToDeg;
        PartPose& p = pose[static_cast<std::size_t>(node)];
        // Multiplied on the right, the turn is about the wheel's own x axis, after whatever
        // rotation the clip gave it.
        p.rotation = p.rotation * Quat::angleAxis(turn, Vec3::right());
    }
}

std::optional<Mat4> ModelScene::attachPoint(const ModelReference& ref) const {
    if (ref.attachTo.empty()) {
        return std::nullopt;
    }
    // Starts at the parent, so an object never attaches to itself. Ancestors without a collected
    // model, or whose model lacks the named part, are passed over in favour of those further up.
    for (const Transform* p = ref.gameObject().transform().parent(); p; p = p->parent()) {
        auto it = byObject_.find(&p->gameObject());
        if (it == byObject_.end()) {
            continue;
        }
        const ModelInstance& holder = instances_[it->second];
        int node = holder.model->findNode(ref.attachTo);
        if (node >= 0) {
            return holder.parts[static_cast<std::size_t>(node)];
        }
    }
    return std::nullopt;
}

} // namespace rc
