#pragma once
// Skeletal armatures. An export (docs/armature-format.md: JSON beside its sheet
// images) is read once into the armature cache; any number of armature nodes
// play it: bones in a tree with display images, key-framed and tweened,
// animations with a play speed and loop count, frame events and movement
// events sent from the node's own frame step, where the receiver may do
// anything, even destroy the armature.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/node.hpp"
#include "engine/sprite.hpp"

namespace eng {

class ResourceThreadHelper;

// --- an export as read ---------------------------------------------------------

struct ArmatureImage {
    std::string name;
    int sheet = 0;  // index into ArmatureData::sheets
    Rect rect;      // sheet pixels, y down from the sheet's top
    Vec2 pivot;     // the image pixel on the bone's origin, y down from the image's top
};

// A bone's values at one moment, relative to its parent bone.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    int display = -1;  // image index, -1 for none
    int z = 0;
};

struct ArmatureBone {
    std::string name;
    int parent = -1;  // always listed before the bone
    BonePose setup;
};

struct ArmatureKeyFrame {
    int frame = 0;
    bool tween = true;
    BonePose pose;  // complete: what the file left out is carried from the key frame before
};

struct ArmatureTrack {
    int bone = 0;
    std::vector<ArmatureKeyFrame> keys;  // ascending frames
};

struct ArmatureEvent {
    int frame = 0;
    std::string name;
    std::string bone;  // the bone that raises it, or empty
};

struct ArmatureAnimation {
    std::string name;
    int frames = 1;
    bool loop = false;
    std::vector<ArmatureTrack> tracks;
    std::vector<int> trackOfBone;       // per bone: its track, or -1
    std::vector<ArmatureEvent> events;  // ascending frames; one frame's in file order
};

struct ArmatureData {
    std::string path;  // the export's asset path, "CUI/Armature/gunwake_dog1.json"
    std::string name;
    float frameRate = 24;
    std::vector<std::string> sheets;   // as the file names them, beside the export
    std::vector<TexturePtr> textures;  // one per sheet
    std::vector<ArmatureImage> images;
    std::vector<ArmatureBone> bones;
    std::vector<ArmatureAnimation> animations;
    Rect setupBox;  // what the setup pose covers, in armature units

    int boneIndex(std::string_view name) const;
    const ArmatureAnimation* animation(std::string_view name) const;
};
using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

// Reads an export's text. It touches no engine state, so it also runs on the
// loader thread. On failure the error names the field ("bones[3].parent: ...");
// the caller puts the file in front. Sheets are checked and loaded later, on
// the main loop (ArmatureCache).
struct ArmatureParse {
    std::shared_ptr<ArmatureData> data;
    std::string error;
};
ArmatureParse parseArmatureExport(std::string_view text);

// The largest export file the reader takes, and the deepest nesting.
constexpr size_t kArmatureMaxBytes = 8u << 20;
constexpr int kArmatureMaxDepth = 64;

// --- the export cache (one per engine) ---------------------------------------------

class ArmatureCache {
public:
    ArmatureCache();
    ~ArmatureCache();
    ArmatureCache(const ArmatureCache&) = delete;
    ArmatureCache& operator=(const ArmatureCache&) = delete;

    // Exports are named by folder and name, with or without ".json"
    // ("CUI/Armature/gunwake_dog1"). Reads the export now unless it is cached;
    // null when it cannot be used, with the reason logged (once) and kept.
    ArmatureDataPtr load(const std::string& path);
    // The cached export, or null; never reads.
    ArmatureDataPtr find(const std::string& path) const;
    // Why the export could not be used, or empty.
    std::string errorFor(const std::string& path) const;

    struct Progress {
        std::string path;   // the export just finished, as it was asked for
        bool ok = false;
        std::string error;  // when not ok: file and field
        size_t done = 0, total = 0;
        float fraction() const { return total ? float(done) / float(total) : 1.0f; }
    };
    using ProgressFn = std::function<void(const Progress&)>;
    // Reads the exports on the loader thread. `fn` runs on the main loop once
    // for each export as it finishes, cached and failed ones included (a
    // failure counts as done), the last time with done == total. Never calls
    // back from inside this call.
    void loadAsync(const std::vector<std::string>& paths, ProgressFn fn);
    // Exports of unfinished batches not reported yet.
    size_t pendingAsync() const;
    // Blocks until the loader thread has read everything asked of it so far
    // (the reports still come at the next frame), or the time runs out; true
    // when it finished. For tests and shutdown.
    bool waitIdle(std::chrono::milliseconds timeout) const;

    // Forgets one export (or all), so the next load reads it again. Nodes
    // keep what they play.
    void forget(const std::string& path);
    void clear();
    size_t size() const { return cache_.size(); }

    // "CUI/Armature/x.json" and "CUI/Armature/x" name the same export.
    static std::string keyFor(const std::string& path);

private:
    struct Entry {
        uint64_t batch;
        std::string asked;
    };
    struct Batch {
        ProgressFn fn;
        size_t done = 0, total = 0;
    };
    ArmatureDataPtr finish(const std::string& key, std::shared_ptr<ArmatureData> data, std::string error);
    void fail(const std::string& key, const std::string& error);
    void poll();
    void report(const Entry& e);

    std::unordered_map<std::string, ArmatureDataPtr> cache_;
    std::unordered_map<std::string, std::string> failed_;
    std::unique_ptr<ResourceThreadHelper> loader_;
    std::unordered_map<std::string, std::vector<Entry>> waiting_;  // by key, on the loader
    std::vector<Entry> ready_;                                     // to report at the next poll
    std::unordered_map<uint64_t, Batch> batches_;
    uint64_t nextBatch_ = 1;
    int poller_ = 0;
    bool polling_ = false;
};

// The current engine's cache.
ArmatureCache& armatureCache();

// --- armature nodes --------------------------------------------------------------

enum class ArmatureMovement { Start, LoopComplete, Complete };
const char* armatureMovementName(ArmatureMovement m);  // "start", "loopComplete", "complete"

struct ArmatureFrameEvent {
    const std::string& animation;
    const std::string& name;
    const std::string& bone;  // empty when the export names none
    int frame;                // the key frame the event stands on
    int currentFrame;         // the frame the playhead has reached as it is sent
};

class ArmatureNode : public Node {
public:
    // Plays the export folder + name, read now unless cached. An export that
    // cannot be used gives a node that draws and plays nothing (logged).
    static std::shared_ptr<ArmatureNode> create(const std::string& name,
                                                const std::string& folder = "CUI/Armature/");
    static std::shared_ptr<ArmatureNode> createWithData(ArmatureDataPtr data);
    ArmatureNode();
    const char* typeName() const override { return "Armature"; }
    const std::string& getArmatureName() const { return name_; }
    // The export, or null when it could not be used.
    const ArmatureData* data() const { return data_.get(); }
    bool hasAnimation(std::string_view animation) const;
    std::vector<std::string> animationNames() const;

    // --- playback ---
    // `loops` of play: passes before the animation holds its last frame.
    static constexpr int kExportLoop = -1;  // the export's own: for ever, or once
    static constexpr int kForever = 0;
    // Plays an animation from frame 0 (again, when it plays already) and
    // resumes; an unknown name is logged and changes nothing (false).
    bool play(const std::string& animation, int loops = kExportLoop);
    // The current animation from that frame on, or held at it. Frames outside
    // the animation are taken to its first or last; without an animation, logged.
    void gotoAndPlay(int frame);
    void gotoAndPause(int frame);
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends playback where it stands: the pose stays, no more events.
    void stop();
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    // The last pass has ended and the last frame holds.
    bool isComplete() const { return complete_; }
    const std::string& currentAnimation() const { return current_; }
    int currentFrame() const;
    // Frames of the current animation, 0 without one.
    int frameCount() const { return anim_ ? anim_->frames : 0; }
    // Frames advance at the export's frame rate times this (not below 0).
    void setSpeedScale(float s) { speed_ = s > 0 ? s : 0; }
    float getSpeedScale() const { return speed_; }

    // --- events, sent from the node's frame step in key-frame order ---
    using FrameEventHandler = std::function<void(ArmatureNode& armature, const ArmatureFrameEvent& event)>;
    using MovementHandler =
        std::function<void(ArmatureNode& armature, ArmatureMovement type, const std::string& animation)>;
    void setFrameEventHandler(FrameEventHandler h) { onFrameEvent_ = std::move(h); }
    void setMovementHandler(MovementHandler h) { onMovement_ = std::move(h); }

    // --- shape ---
    // What the setup pose covers, in the node's own space (armature units,
    // origin at the node's position; the anchor point is not used). The
    // content size is its size.
    Rect getArmatureBox() const { return data_ ? data_->setupBox : Rect(); }
    Rect getBoundingBox() const override;
    // A bone as the current frame shows it, in the node's space.
    struct BoneState {
        Affine transform;
        float opacity = 1;  // 0..1, multiplied down the tree
        int display = -1;
        int z = 0;
    };
    const BoneState* boneState(std::string_view bone) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const Affine& toWorld) override;

private:
    void setData(ArmatureDataPtr data);
    void restart(int frame, bool hold);
    void computePose() const;
    BonePose sample(const ArmatureTrack& track, size_t trackIndex, double t) const;
    size_t firstEventAt(int frame) const;
    bool interrupted(uint64_t generation) const;
    void sendEvent(const ArmatureEvent& e, int reached);
    void sendMovement(ArmatureMovement m);

    ArmatureDataPtr data_;
    std::string name_, current_;
    const ArmatureAnimation* anim_ = nullptr;
    double time_ = 0;         // playhead, in frames within the current pass
    size_t nextEvent_ = 0;    // the next event of the pass to send
    int loopTarget_ = 1;      // passes to play, 0 for ever
    int passesDone_ = 0;
    float speed_ = 1;
    bool playing_ = false, paused_ = false, complete_ = false;
    bool freshStep_ = false;     // the next step sends the start frame's events and takes no time
    bool startPending_ = false;  // the next step sends "start"
    uint64_t generation_ = 0;    // moves on at every play, go-to or stop
    FrameEventHandler onFrameEvent_;
    MovementHandler onMovement_;

    // The pose, worked out when something reads it after a change.
    mutable std::vector<BoneState> pose_;
    mutable std::vector<int> drawOrder_;
    mutable std::vector<uint32_t> cursors_;  // per track: the key frame last found
    mutable bool poseDirty_ = true;
};
using ArmatureNodePtr = std::shared_ptr<ArmatureNode>;

}  // namespace eng
