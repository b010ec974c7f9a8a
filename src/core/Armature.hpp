#pragma once
// Base of the battle objects that the armature registry lists, and the
// registry itself. The registry owns its objects from creation to their
// destroy; a destroyed object is freed at the end of the frame, so an object
// may destroy itself from its own timer, action or frame event.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/armature.hpp"
#include "engine/geometry.hpp"

struct ArmaturePosition {
    float x = 0, y = 0;
};

// What create_armature hands to a new object. The battle passes these two.
struct ArmatureParams {
    std::string armaturefile;
    eng::Node* parent = nullptr;
};

class Armature {
public:
    Armature();
    virtual ~Armature();
    // Plays the export of that name under "CUI/Armature/" (read once, then
    // cached) and adds its node to the parent at z 10.
    void create(const std::string& name);
    virtual void on_enter_world();
    virtual void on_leave_world();
    void set_position(float x, float y);
    ArmaturePosition& get_position() { return m_position; }
    eng::ArmatureNode* get_real_armature() const { return m_armature.get(); }
    void set_armature(std::shared_ptr<eng::ArmatureNode> node) { m_armature = std::move(node); }
    void set_parent(eng::Node* node) { m_parent = node; }
    eng::Node* get_parent() const { return m_parent; }
    void play_animation(const std::string& name);

    int m_id = 0;
    std::string m_armature_type;
    ArmaturePosition m_position;
    std::shared_ptr<eng::ArmatureNode> m_armature;
    bool m_in_world = false;
    eng::Node* m_parent = nullptr;
    std::string armaturefile;
};

class UnknownArmatureType : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArmatureManager : public Singleton<ArmatureManager> {
public:
    using Factory = std::function<std::shared_ptr<Armature>()>;
    using Registry = std::map<int, std::shared_ptr<Armature>>;
    ArmatureManager();
    ~ArmatureManager();

    // Battle classes register their type names ("Zombie", "Projectile").
    static void registerType(const std::string& name, Factory f);
    static bool hasType(const std::string& name);

    void init();
    // The id, or 0 when the id is taken. An unknown type throws UnknownArmatureType.
    int create_armature(const std::string& type, const ArmatureParams& params = {});
    int create_armature_by_id(int id, const std::string& type, const ArmatureParams& params = {});
    void destroy_armature(int id);
    void destroy_allarmature();

    Registry armatures;
    int armature_id_begin = 0;
    // The first object ever made; a weak reference, since nothing reads it.
    std::weak_ptr<Armature> player;

    // Frees the objects destroyed since the last call (runs once a frame).
    void collect();
    size_t pendingFree() const { return graveyard_.size(); }

private:
    static std::map<std::string, Factory>& factories();
    std::vector<std::shared_ptr<Armature>> graveyard_;
    int poller_ = 0;
    bool playerSet_ = false;
};
