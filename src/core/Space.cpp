/*
 * Streams a tiled background around the camera. Space turns the view position into a list of chunk
 * keys, drops sprites whose key has left the list and creates at most one absent chunk per update.
 * SpaceManager holds the current space and updates camera, space and entities in that order from
 * one scheduled callback, so chunks are chosen from the camera's newest position.
 */
#include "core/Space.hpp"

#include <algorithm>
#include <cmath>

#include "core/Camera.hpp"
#include "core/Entity.hpp"
#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace space_settings {
const SpaceSetting& s59700() {
    static const SpaceSetting s{256, 256, 13, 13, 3500, 3500, "59700", "jpg"};
    return s;
}
const SpaceSetting& zhucheng() {
    // The 25 by 24 chunks cover 6400 by 6144 pixels, slightly more than the 6241 by 6000 that
    // set_space uses for the camera limits.
    static const SpaceSetting s{256, 256, 25, 24, 6241, 6000, "zhucheng", "jpg"};
    return s;
}
}  // namespace space_settings

Space::Space(eng::Node* parent, SpaceSetting setting)
    : m_parent(parent), m_setting(std::move(setting)), win_(SpaceManager::instance().win_size()) {
    m_cur_cam_center = {win_.width / 2.0, win_.height / 2.0};
    m_space_sprite = eng::Layer::create();
    if (m_parent) m_parent->addChild(m_space_sprite);
}

Space::~Space() = default;

std::string Space::chunk_path(int column, int row) const {
    return "spaces/" + m_setting.resname + "/" + m_setting.resname + "_" + std::to_string(column) + "_" +
           std::to_string(row) + "." + m_setting.filetype;
}

// For zhucheng, a 1280 by 720 window centred on (640, 360) gives columns 0 to 6 and rows 23 down
// to 20, so 28 keys starting 23, 22, 21, 20, 1023.
std::vector<int> Space::wanted_chunks(Position centre) const {
    const SpaceSetting& s = m_setting;
    std::vector<int> out;
    if (s.chunkw <= 0 || s.chunkh <= 0) return out;
    double left = centre.x - win_.width / 2.0;
    double bottom = centre.y - win_.height / 2.0;
    // One more column to the right and one more row above than the view shows.
    int c0 = int(std::trunc(left / s.chunkw));
    int c1 = int(std::trunc((left + win_.width) / s.chunkw)) + 1;
    // Rows count from the top while y grows upwards, so the bottom of the view gives the largest
    // row number.
    int r0 = int(std::trunc(s.spacech - bottom / s.chunkh));
    int r1 = int(std::trunc(s.spacech - (bottom + win_.height) / s.chunkh)) - 1;
    // Clamping to the grid means a view beyond the edge yields fewer keys, or none.
    for (int c = std::max(c0, 0); c <= std::min(c1, s.spacecw - 1); ++c)
        for (int r = std::min(r0, s.spacech - 1); r >= std::max(r1, 0); --r) out.push_back(chunk_key(c, r));
    return out;
}

void Space::update() {
    if (!m_space_sprite) return;
    const CameraPtr& cam = CameraManager::instance().get_current_camera();
    if (!cam) return;  // nothing to stream around
    m_cur_cam_center = cam->get_view_position();
    std::vector<int> wanted = wanted_chunks(m_cur_cam_center);
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
            if (it->second) it->second->removeFromParentAndCleanup(true);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
    for (int key : wanted) {
        if (m_chunks.count(key)) continue;
        // Undoes chunk_key: 3017 is column 3, row 17. This holds only while a space has fewer than
        // 1000 rows.
        int c = key / 1000, r = key % 1000;
        // A missing image comes back as the texture cache's stand-in, so the
        // chunk counts as loaded and is not asked for again every frame.
        auto sprite = eng::Sprite::create(chunk_path(c, r));
        sprite->setAnchorPoint({0.5f, 0.5f});
        // The position is the chunk's centre: column 0, row 23 of 24 lands on (128, 128).
        sprite->setPosition(float((c + 0.5) * m_setting.chunkw), float((m_setting.spacech - r - 0.5) * m_setting.chunkh));
        m_space_sprite->addChild(sprite);
        m_chunks[key] = sprite;
        // One new sprite per update spreads the loading: 28 absent chunks take 28 updates while
        // the view stands still.
        break;
    }
}

void Space::destroy() {
    if (!m_space_sprite) return;
    m_space_sprite->removeFromParentAndCleanup(true);
    // The cleared pointer makes a second destroy return at once.
    m_space_sprite.reset();
}

// --- manager -----------------------------------------------------------------------

SpaceManager::SpaceManager() : win_size_(eng::director().getWinSize()) {}

SpaceManager::~SpaceManager() {
    // The drive belongs to the engine it was scheduled on; that one may be gone.
    if (schedule_ && eng::Engine::hasCurrent() && &eng::Engine::current() == engine_)
        eng::director().getScheduler().unschedule(schedule_);
}

void SpaceManager::init(eng::Node* root_node) {
    current_space.reset();
    root = root_node;
    if (schedule_) return;  // one drive, however often init runs
    engine_ = &eng::Engine::current();
    schedule_ = eng::director().getScheduler().schedule(
        [](float) {
            if (SpaceManager::exists()) SpaceManager::instance().tick();
        },
        0);
}

void SpaceManager::tick() {
    // Without a space the camera and the entities stand still too.
    if (!current_space) return;
    if (const CameraPtr& cam = CameraManager::instance().get_current_camera()) cam->update();
    if (current_space) current_space->update();
    EntityManager::instance().update();
}

void SpaceManager::_update() {
    if (current_space) current_space->update();
}

void SpaceManager::set_space(int id) {
    // The old layer must come off the root here, since the defaulted Space destructor does not
    // detach it.
    if (current_space) current_space->destroy();
    const SpaceSetting& s = space_settings::zhucheng();
    current_space = std::make_shared<Space>(root, s);
    eng::log(eng::strfmt("set_space %p true", static_cast<void*>(current_space.get())));
    eng::log(eng::strfmt("set_space2 %s", current_space->class_name()));
    if (const CameraPtr& cam = CameraManager::instance().get_current_camera()) {
        double hw = win_size_.width / 2.0, hh = win_size_.height / 2.0;
        // The limits keep half a window from each edge: with 1280 by 720, x runs from 640 to 5601
        // and y from 360 to 5640.
        cam->set_min_max_xy(hw, hh, s.width - hw, s.height - hh);
    }
}

// The id stays 0 when there is no player, no "map_id" field or a value that is not an int; the
// space is rebuilt in each case.
void SpaceManager::on_player_change_map() {
    int id = 0;
    if (const EntityPtr& p = EntityManager::instance().get_player()) {
        auto it = p->m_fields.find("map_id");
        if (it != p->m_fields.end()) {
            if (auto v = std::any_cast<int>(&it->second)) id = *v;
        }
    }
    set_space(id);
}
