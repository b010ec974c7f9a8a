/*
 * Gives engine tests a throwaway folder, an engine they can step by hand, and a way to run code
 * without root rights. SetUp() hands its own clock and audio recorder to the engine through the
 * options, so a test holds the same objects the engine uses, and TearDown() takes the pieces down
 * in reverse. runAsOtherUser() forks, and brings the child's answer back through a pipe.
 */
#include "EngineFixture.hpp"

#include <random>

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("dorivuraver-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

// The error code overload keeps a failed removal from throwing out of a destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineFixture::SetUp() {
    logs = std::make_unique<eng::LogCapture>();
    clock = std::make_shared<eng::ManualClock>();
    audio = std::make_shared<eng::RecordingAudio>();
    eng::Engine::Options o;
    o.clock = clock;
    o.audio = audio;
    o.assetDirs = {DORI_ASSET_DIR};
    engine = std::make_unique<eng::Engine>(o);
    host = std::make_unique<eng::HeadlessPlatform>(*engine);
}

// The host was built on a reference to the engine, so it goes first.
void EngineFixture::TearDown() {
    host.reset();
    engine.reset();
    logs.reset();
}

std::shared_ptr<eng::Scene> EngineFixture::runScene() {
    auto s = eng::Scene::create();
    engine->director().runWithScene(s);
    host->step();
    return s;
}

#include <sys/wait.h>
#include <unistd.h>

std::string runAsOtherUser(const std::function<std::string()>& fn, const std::vector<std::filesystem::path>& owned) {
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        for (auto& p : owned) {
            // lchown changes a symbolic link itself, so a link inside an owned folder does not
            // hand over its target.
            if (::lchown(p.c_str(), nobody, nobody) != 0) return "chown failed";
            std::error_code ec;
            if (std::filesystem::is_directory(p, ec))
                for (auto& e : std::filesystem::recursive_directory_iterator(p, ec))
                    if (::lchown(e.path().c_str(), nobody, nobody) != 0) return "chown failed";
        }
    }
    int fd[2];
    if (::pipe(fd) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fd[0]);
        // The group is dropped before the user, because after setuid the process no longer has the
        // right to change its group.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
        std::string out = fn();
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(fd[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(4);
            done += size_t(n);
        }
        ::_exit(0);
    }
    ::close(fd[1]);
    // Reading to the end comes before waitpid: a child whose answer overfills the pipe would block
    // in write while the parent waited for it.
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    ::close(fd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + std::to_string(status) + " " + out;
    return out;
}
