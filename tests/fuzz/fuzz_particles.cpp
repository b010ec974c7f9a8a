// Particle files: an error naming the file, or a system that emits, moves and draws.
#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "engine/render.hpp"
#include "engine/ui/particles.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto file = fuzz::tempFile("fuzz.plist");
    // A static initialiser, so the folder is added to the search paths once, at the first input;
    // the comma expression only supplies the bool. Later inputs overwrite the same file.
    static bool searched = (fuzz::engine().files().addSearchPath(file.parent_path(), true), true);
    (void)searched;
    fuzz::writeFile(file, data, size);
    try {
        auto ps = eng::ParticleSystem::createWithDef(eng::readParticleDef("fuzz.plist"));
        ps->resetSystem();
        eng::RecordingRenderer r;
        // Eight frames, about 0.13 seconds of particle time, with each update drawn.
        for (int i = 0; i < 8; ++i) {
            ps->update(1.0f / 60);
            ps->visit(r, eng::Affine());
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
