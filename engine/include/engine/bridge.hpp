#pragma once
// The app's native side: present only on a device, absent on the desktop.
// Requests carry a callback that the native side calls later, on the main
// loop, with two texts (status, data).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Director;

class NativeBridge {
public:
    using Callback = std::function<void(const std::string& status, const std::string& data)>;
    virtual ~NativeBridge() = default;
    virtual void pay(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
                     const std::string& t5, Callback cb) = 0;
};

// The current engine's native side, or null when there is none.
NativeBridge* nativeBridge();
// Installs a native side on the current engine (null removes it); it lives
// with the engine.
void setNativeBridge(std::shared_ptr<NativeBridge> bridge);

// A native side that records every request and answers it when told: the
// answer runs on the main loop, at the director's next frame (or deliver()).
class ScriptedNativeBridge : public NativeBridge {
public:
    struct Request {
        std::string kind, op, t3, t4, t5;
        Callback cb;
        bool answered = false;
    };

    ScriptedNativeBridge();
    ~ScriptedNativeBridge() override;

    void pay(const std::string& kind, const std::string& op, const std::string& t3, const std::string& t4,
             const std::string& t5, Callback cb) override;

    const std::vector<Request>& requests() const { return requests_; }
    size_t unanswered() const;
    // Answers request i (once); false when there is no such unanswered request.
    bool answer(size_t i, const std::string& status, const std::string& data);
    // Answers the oldest unanswered request.
    bool answerNext(const std::string& status, const std::string& data);
    // Answers every later request of this kind and operation by itself.
    void setAutoAnswer(const std::string& kind, const std::string& op, const std::string& status,
                       const std::string& data);
    // Runs the answers that are due now.
    void deliver();

private:
    struct Due {
        Callback cb;
        std::string status, data;
    };
    struct Auto {
        std::string kind, op, status, data;
    };
    void queue(size_t i, const std::string& status, const std::string& data);
    std::vector<Request> requests_;
    std::vector<Due> due_;
    std::vector<Auto> auto_;
    Director* director_ = nullptr;
    std::weak_ptr<const void> engineLife_;
    int pollerId_ = 0;
};

}  // namespace eng
