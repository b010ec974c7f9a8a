#pragma once
// A world camera that follows a target with a dead zone and can shake, the
// manager of the current camera, and the screen-to-world conversion through it.
#include <memory>

#include "core/Position.hpp"
#include "core/Singleton.hpp"
#include "engine/geometry.hpp"

class Camera {
public:
    void set_min_max_xy(double minx, double miny, double maxx, double maxy);
    Position& get_position() { return m_position; }
    void set_position(double x, double y);
    // Position plus shake offset, written into one record that every call
    // rewrites: callers copy what they keep.
    const Position& get_view_position();
    double get_scale() const { return m_scale; }
    const std::shared_ptr<const Positioned>& get_target() const { return m_target; }
    void set_target(std::shared_ptr<const Positioned> target);
    Position& get_offset() { return m_offset; }
    void set_offset(double x, double y) { m_offset = {x, y}; }
    // Frequency and duration in frames; attenuation is the share of the offset
    // lost at each flip.
    void shake(double offset_x, double offset_y, int frequency, double attenuation, int duration);
    void shaking();
    // One frame: shake, then follow the target.
    void update();

    double m_minx = 0, m_miny = 0, m_maxx = 0, m_maxy = 0;
    double m_scale = 1;
    Position m_position;
    Position m_offset;
    Position m_offset_position;
    std::shared_ptr<const Positioned> m_target;
    int m_shake_frequency = 0;
    double m_shake_attenuation = 0;
    int m_shake_duration = 0;
    int m_cur_frame = 0;

private:
    double clamp_x(double v) const;
    double clamp_y(double v) const;
};
using CameraPtr = std::shared_ptr<Camera>;

class CameraManager : public Singleton<CameraManager> {
public:
    CameraManager();
    void init() { cur_camera.reset(); }
    // A new camera; it does not become current.
    CameraPtr create_camera() const { return std::make_shared<Camera>(); }
    void set_current_camera(CameraPtr c) { cur_camera = std::move(c); }
    const CameraPtr& get_current_camera() const { return cur_camera; }
    // The window size, read once when the manager is made.
    eng::Size win_size() const { return win_size_; }

    CameraPtr cur_camera;

private:
    eng::Size win_size_;
};

// The world point under a screen point, through the current camera, written
// into one shared record that every call rewrites. Without a current camera
// the screen point is taken as seen by a camera at the window centre.
const Position& win_xy_2_position(double x, double y);
