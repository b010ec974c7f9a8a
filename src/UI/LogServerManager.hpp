#pragma once
// The usage-log sender: events reported through addLog wait in three queues
// kept in the preference store, and a repeating timer sends every queue that
// has new events to the log server until the server confirms it. At load it
// also asks the native side for the start-up configuration (more-games flag,
// music choice, account).
#include <map>
#include <memory>
#include <string>

#include "core/Singleton.hpp"
#include "engine/json.hpp"
#include "utils/timer.hpp"

class LogServerManager : public Singleton<LogServerManager> {
public:
    static constexpr const char* SINGLE = "a";
    static constexpr const char* REITERANTION = "b";
    static constexpr const char* RESET = "c";
    // The Player queue goes whole in every request; beyond this many entries
    // the oldest are dropped, so its request stays within what a server takes.
    static constexpr size_t kPlayerQueueLimit = 100;
    static constexpr double kFirstInterval = 10;

    LogServerManager();
    ~LogServerManager();

    // Load-time work: the start-up configuration request (or its desktop
    // values) and the event table.
    void load();
    // Reads the queues and starts the sender (the game state "scene").
    void init();
    // Reports a usage event: `eventId` is the event's id ("id_1"), `value` the
    // number the reporter passes (1 for a window's opening or closing).
    void addLog(const std::string& eventId, long long value);
    // The same for event "id_" + eventNumber, the value given as text (kept as
    // a number when it is one).
    void addLog(int eventNumber, const std::string& value);

    void addSingleLog(const std::string& key, const eng::Json& value);
    void addReiterationLog(const std::string& key, const eng::Json& value);
    void addResetLog(const std::string& key, const eng::Json& value);
    // One tick of the sender.
    void sentLog();

    // The request address, "" when no log server is set.
    static std::string api_url();

    // What the start-up configuration gave.
    const std::string& getmore() const { return getmore_; }
    const std::string& getmusic() const { return getmusic_; }
    const std::string& account() const { return account_; }
    bool accountKnown() const { return accountKnown_; }

    const eng::Json& logData_Single() const { return single_.data; }
    const eng::Json& logData_Single_sented() const { return sented_; }
    const eng::Json& logData_Reiteration() const { return reit_.data; }
    const eng::Json& logData_Player() const { return player_.data; }
    int64_t logData_Single_indext() const { return single_.counter; }
    int64_t logData_Reiteration_indext() const { return reit_.counter; }
    int64_t logData_Player_indext() const { return player_.counter; }
    // Whether the queue of this kind letter has a request outstanding.
    bool isInFlight(const std::string& kind) const;
    // The sender's current period in seconds (0 before init).
    double timerInterval() const { return interval_; }

private:
    struct Queue {
        Queue(const char* k, const char* s, const char* c) : kind(k), storeKey(s), counterKey(c) {}
        const char* kind;
        const char* storeKey;
        const char* counterKey;
        eng::Json data = eng::Json::object();
        int64_t counter = 0;
        bool inFlight = false;
        // What the outstanding request carried: Single the keys, the others
        // the number of entries under each key.
        std::map<std::string, size_t> sent;
        // The encoded form of each member, kept alongside so that an add
        // encodes only what it adds (the whole queue is stored at every add).
        std::map<std::string, std::string> text;
    };
    void encodeAll(Queue& q);
    void encodeKey(Queue& q, const std::string& key);
    std::string queueText(const Queue& q) const;
    void addLogValue(const std::string& eventId, const eng::Json& value);
    void ensureLoaded();
    void loadQueues();
    eng::Json readQueue(const char* key, bool lists);
    void storeQueue(Queue& q);
    void add(Queue& q, const std::string& key, const eng::Json& value);
    void send(Queue& q, const std::string& url);
    void onAnswer(Queue& q, int status);
    void saveLog(Queue& q);
    void startTimer(double interval);
    void stopTimer();
    void onConfig(const std::string& status, const std::string& data);
    void trimPlayer();

    Queue single_{SINGLE, "Single", "Single_indext"};
    Queue reit_{REITERANTION, "Reiteration", "Reiteration_indext"};
    Queue player_{RESET, "Player", "Player_indext"};
    eng::Json sented_ = eng::Json::object();
    size_t playerCount_ = 0;

    std::string getmore_, getmusic_, account_;
    bool accountKnown_ = false;
    bool loaded_ = false;
    bool haveTable_ = false;
    bool queuesLoaded_ = false;
    bool initialised_ = false;
    bool toldNoServer_ = false;

    std::unique_ptr<timer> timer_;
    double interval_ = 0;
    std::shared_ptr<LogServerManager*> self_;
};
