// Layout files: a LayoutError or a widget tree whose animations play.
#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "engine/ui/layout_reader.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Builds the engine ahead of the first input, so its start-up isn't charged to that input's
    // time limit.
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto root = eng::ui::readLayoutFromString(fuzz::text(data, size), "fuzz.json");
        if (auto* anims = eng::ui::layoutAnimationsOf(root.get())) {
            for (auto& [name, anim] : anims->byName) {
                auto a = eng::ui::LayoutAnimationAction::create(anim);
                a->startWithTarget(root.get());
                // Drives the action by hand from start to end, with no frame loop. Only a
                // LayoutError is caught below; another exception escapes.
                for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) a->update(t);
            }
        }
    } catch (const eng::ui::LayoutError&) {
    }
    return 0;
}
