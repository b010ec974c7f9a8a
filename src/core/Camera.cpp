/*
 * Moves a world camera toward its target frame by frame and turns screen points into world points.
 * update() advances the shake, then works out where the camera should stand: the target less a
 * dead zone, kept within the bounds. The shake lives in an offset apart from the position, so
 * following is not disturbed by it; get_view_position() adds the two for the screen conversion.
 */
#include "core/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/director.hpp"
#include "engine/engine.hpp"

namespace {
// The target may stray this far from the camera before it follows.
constexpr double kDeadZoneX = 30;
constexpr double kDeadZoneY = 10;
// Closer than this the camera holds still; farther than kJump it jumps.
constexpr double kHold = 20;
constexpr double kJump = 200;

double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

void Camera::set_min_max_xy(double minx, double miny, double maxx, double maxy) {
    m_minx = minx;
    m_miny = miny;
    m_maxx = maxx;
    m_maxy = maxy;
}

void Camera::set_position(double x, double y) {
    if (m_position.x == x && m_position.y == y) return;
    m_position = {x, y};
}

const Position& Camera::get_view_position() {
    m_offset_position = {m_position.x + m_offset.x, m_position.y + m_offset.y};
    return m_offset_position;
}

void Camera::set_target(std::shared_ptr<const Positioned> target) {
    if (target == m_target) return;
    m_target = std::move(target);
}

void Camera::shake(double offset_x, double offset_y, int frequency, double attenuation, int duration) {
    m_offset = {offset_x, offset_y};
    m_shake_frequency = frequency;
    m_shake_attenuation = attenuation;
    m_shake_duration = duration;
    m_cur_frame = 0;
}

void Camera::shaking() {
    if (m_shake_frequency == 0 || m_shake_attenuation == 0) return;
    if (std::abs(m_offset.x) <= 1 && std::abs(m_offset.y) <= 1) return;
    if (m_shake_duration <= 0) return;
    --m_shake_duration;
    ++m_cur_frame;
    // The first flip falls on the first frame: with frequency 3 it flips on frames 1, 4 and 7. An
    // offset of 10 with attenuation 0.2 goes to -8, then 6.4.
    if ((m_cur_frame - 1) % m_shake_frequency == 0) {
        double keep = 1 - m_shake_attenuation;
        m_offset = {-m_offset.x * keep, -m_offset.y * keep};
    }
}

// The minimum wins when the bounds cross.
double Camera::clamp_x(double v) const { return std::max(std::min(v, m_maxx), m_minx); }
double Camera::clamp_y(double v) const { return std::max(std::min(v, m_maxy), m_miny); }

void Camera::update() {
    shaking();
    if (!m_target) return;
    const Position& t = m_target->get_position();
    double px = m_position.x, py = m_position.y;
    double ax = std::abs(t.x - px) > kDeadZoneX ? t.x - kDeadZoneX * sign(t.x - px) : px;
    double ay = std::abs(t.y - py) > kDeadZoneY ? t.y - kDeadZoneY * sign(t.y - py) : py;
    ax = clamp_x(ax);
    ay = clamp_y(ay);
    double dx = ax - px, dy = ay - py;
    double d = std::sqrt(dx * dx + dy * dy);
    // This also keeps d above zero for the divisions below.
    if (d <= kHold) return;
    if (d < kJump) {
        // The step is 3/20 of the way left, so the camera slows as it nears. With the camera at x
        // 0 and the target at x 100 on the same height, the dead zone leaves 70 to go and the step
        // is 10.5, bounds permitting.
        double step = 3 * d / 20;
        set_position(clamp_x(px + dx / d * step), clamp_y(py + dy / d * step));
    } else {
        set_position(ax, ay);
    }
}

CameraManager::CameraManager() : win_size_(eng::director().getWinSize()) {}

const Position& win_xy_2_position(double x, double y) {
    static Position result;
    CameraManager& m = CameraManager::instance();
    eng::Size w = m.win_size();
    Position v{w.width / 2.0, w.height / 2.0};
    double s = 1;
    if (const CameraPtr& cam = m.get_current_camera()) {
        v = cam->get_view_position();
        s = cam->get_scale();
    }
    // The distance from the window centre shrinks by the scale: in a window 1136 wide, with the
    // view at x 500 and scale 2, screen x 768 gives 500 + 200 / 2 = 600.
    result = {std::ceil(v.x + (x - w.width / 2.0) / s), std::ceil(v.y + (y - w.height / 2.0) / s)};
    return result;
}
