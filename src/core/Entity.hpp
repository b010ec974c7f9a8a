#pragma once
// World objects shown by a sprite model, and their registry with a current
// player. Entity classes are made by type name from a table of factories.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Effect.hpp"
#include "core/Position.hpp"
#include "core/Singleton.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"

class Entity : public Positioned {
public:
    Entity();
    ~Entity() override;

    virtual void on_enter_world();
    virtual void on_leave_world();
    virtual void set_position(double x, double y);
    eng::Sprite* get_real_sprite() const;
    const std::shared_ptr<Model>& get_Model() const { return m_model; }
    // The record itself: it follows every later set_position.
    const Position& get_position() const override { return m_position; }
    // Destroys the current model and attaches the new one to the parent.
    virtual void set_model(std::shared_ptr<Model> model);
    // Changes the parent only; an attached model stays until the next set_model.
    virtual void set_parent(eng::Node* node) { m_parent = node; }
    eng::Node* get_parent() const { return m_parent; }
    virtual void play_animation(const std::string& name, bool once = false, std::function<void()> callback = {});
    // Per-frame work; the registry calls it for monsters.
    virtual void update() {}
    // A creation parameter that the class does not take itself; the base keeps
    // it in m_fields. Classes override this for the parameters they know.
    virtual void set_field(const std::string& name, const std::any& value) { m_fields[name] = value; }

    int m_id = 0;
    std::string m_entity_type;
    Position m_position;
    std::shared_ptr<Model> m_model;
    bool m_in_world = false;
    eng::Node* m_parent = nullptr;  // the model layer at first
    std::map<std::string, std::any> m_fields;
};
using EntityPtr = std::shared_ptr<Entity>;

// What create_entity takes: an optional parent for the model and any further
// fields for the new object.
struct EntityParams {
    eng::Node* parent = nullptr;
    std::map<std::string, std::any> fields;
};

class EntityManager : public Singleton<EntityManager> {
public:
    using Factory = std::function<EntityPtr()>;
    // The entity classes by type name. A class registers itself once.
    static void register_type(const std::string& type, Factory make);
    static bool has_type(const std::string& type);

    void init();
    // Gives the new id; throws std::invalid_argument for a type that no class
    // registered (the counter has moved on by then).
    int create_entity(const std::string& type, const EntityParams& params = {});
    // Nothing when the id is taken (and no object is made).
    std::optional<int> create_entity_by_id(int id, const std::string& type, const EntityParams& params = {});
    void destroy_entity(int id);
    void destroy_all_entity();
    EntityPtr get_entity(int id) const;
    void set_player(EntityPtr e) { player = std::move(e); }
    // The first entity ever made, unless set_player named another. It stays the
    // player after it is destroyed.
    const EntityPtr& get_player() const { return player; }
    void update();
    // Ids of the entities other than the player strictly inside the circle.
    std::vector<int> get_targetid_in_circle(double cx, double cy, double r) const;

    const std::map<int, EntityPtr>& get_entities() const { return entities; }

    std::map<int, EntityPtr> entities;
    int entity_id_begin = 0;
    EntityPtr player;

private:
    static std::map<std::string, Factory>& factories();
};
