#pragma once
// What the models of the scene look like this frame: for every active object with an enabled
// ModelReference, its model, the world matrix of each of the model's parts and its tint.
// CPU only; ModelPainter draws the result.
//
// Posing. The Animator on the object picks the clip: the
// clip named like its state, or the state's variant while a bool parameter is set (the table
// of clips.json). A looping clip runs on the state's time; any other plays once over the
// state's length. A change of clip cross-fades from where the old one was, over the table's
// crossFadeSeconds of the new state's time. A model without an animator plays its "Idle" clip,
// if it has one, on the game clock. Parts named "Wheel..." turn about their x axis as far as
// the object travels forwards. A reference that is attached to a part of its ancestor's model
// follows that part.

#include "platform/core/World.h"
#include "platform/ui/Color.h"
#include "render/Matrix.h"
#include "render/ModelLibrary.h"
#include "render/ModelPose.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace rc {

struct SceneSnapshot;
class ModelReference;

struct ModelInstance {
    const ModelData* model = nullptr;
    const GameObject* object = nullptr;
    const std::string* name = nullptr; // as the reference names it
    std::vector<Mat4> parts;           // world matrix of each node
    Color tint;
    bool castShadows = true;
    Vec3 centre; // a sphere round the posed model, world space
    float radius = 0;
};

class ModelScene {
public:
    explicit ModelScene(ModelLibrary& library) : library_(library) {}

    // Poses every model of the scene; the previous frame's instances are replaced.
    void collect(const World& world, const SceneSnapshot& scene);
    std::span<const ModelInstance> instances() const { return {instances_.data(), count_}; }

private:
    // What an object's animation was doing, kept from frame to frame.
    struct Playback {
        const ModelData* model = nullptr;
        std::string clip;
        std::size_t plays = 0;
        float time = 0; // where the clip was at the last frame
        std::string fadeFrom;
        float fadeFromTime = 0;
        Vec3 lastPosition;
        float rolled = 0; // metres travelled forwards, for the wheels
        std::uint64_t frame = 0;
    };
    // fresh: the object was not drawn in the frame before (nothing to fade from or travel).
    void pose(const World& world, const ModelData& model, const GameObject& object,
              Playback& playback, bool fresh, Pose& out);
    void turnWheels(const ModelData& model, const GameObject& object, Playback& playback,
                    bool fresh, Pose& pose);
    const std::vector<std::pair<int, float>>& wheelsOf(const ModelData& model);
    std::optional<Mat4> attachPoint(const ModelReference& ref) const;

    ModelLibrary& library_;
    std::vector<ModelInstance> instances_; // the first count_ are this frame's
    std::size_t count_ = 0;
    Pose pose_;
    std::unordered_map<const GameObject*, std::size_t> byObject_; // this frame's, into instances_
    std::unordered_map<std::uint64_t, Playback> playbacks_;       // by the reference's handle
    std::unordered_map<const ModelData*, std::vector<std::pair<int, float>>>
        wheels_; // node, radius
    std::uint64_t frame_ = 0;
};

} // namespace rc
