#pragma once
// A scrolling background of square image chunks, loaded around the camera's
// view one chunk per frame and dropped once out of view, and the manager that
// drives camera, space and entities every frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Position.hpp"
#include "core/Singleton.hpp"
#include "engine/engine.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/sprite.hpp"

struct SpaceSetting {
    int chunkw = 0, chunkh = 0;    // pixels of one chunk
    int spacecw = 0, spacech = 0;  // chunk columns and rows
    int width = 0, height = 0;     // pixels of the whole space
    std::string resname;           // image folder and file prefix
    std::string filetype;          // image file extension
};

namespace space_settings {
const SpaceSetting& s59700();
const SpaceSetting& zhucheng();
}  // namespace space_settings

class Space {
public:
    // Adds the chunk layer to the parent. The window size is the one the
    // manager read when it was made.
    Space(eng::Node* parent, SpaceSetting setting);
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    const char* class_name() const { return "Space"; }
    // One streaming step around the current camera's view.
    void update();
    // Takes the chunk layer off the parent; later updates do nothing.
    void destroy();

    static int chunk_key(int column, int row) { return column * 1000 + row; }
    std::string chunk_path(int column, int row) const;
    // The chunk keys the view around `centre` wants, in load order.
    std::vector<int> wanted_chunks(Position centre) const;

    const SpaceSetting& setting() const { return m_setting; }
    const std::map<int, eng::SpritePtr>& chunks() const { return m_chunks; }
    const eng::NodePtr& layer() const { return m_space_sprite; }

    eng::Node* m_parent = nullptr;
    SpaceSetting m_setting;
    std::map<int, eng::SpritePtr> m_chunks;
    Position m_cur_cam_center;
    eng::NodePtr m_space_sprite;

private:
    eng::Size win_;
};
using SpacePtr = std::shared_ptr<Space>;

class SpaceManager : public Singleton<SpaceManager> {
public:
    SpaceManager();
    ~SpaceManager();
    // Keeps the root and starts the per-frame drive on the global scheduler.
    void init(eng::Node* root);
    void _update();
    // The id does not choose: every space is the "zhucheng" one.
    void set_space(int id);
    void on_player_change_map();
    // One frame: camera, space, then the monsters, while a space is current.
    void tick();

    eng::Size win_size() const { return win_size_; }

    SpacePtr current_space;
    eng::Node* root = nullptr;

private:
    eng::Size win_size_;
    eng::ScheduleId schedule_ = 0;
    eng::Engine* engine_ = nullptr;
};
