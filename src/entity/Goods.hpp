#pragma once
// A missile-like battle object that nothing creates: it does not move by
// itself; a hit only counts while its flag is set, when it runs the blast
// callback and fades away.
#include <functional>

#include "entity/MobileArmature.hpp"

class Goods : public MobileArmature {
public:
    static void registerType();
    void on_enter_world() override;
    void setTypeID(int id) override;
    bool isBeShoot(eng::Vec2 p) const override;
    void Hurt(std::optional<eng::Vec2> p, const Hero* gun) override;
    void Hurt_by_mercenary(const Mercenary&) override {}
    void BoomCallFun(std::function<void()> cb) { boom_ = std::move(cb); }
    void Death();
    void pause() override;
    void Continue() override;
    void Instop() { instop = true; }
    void continue_() { instop = false; }

    int level = 1;
    double harm = 50;
    bool run_in_or_out = false;
    eng::Size sence_size;

private:
    std::function<void()> boom_;
};
