/*
 * Runs HTTP GET requests on libcurl's multi interface without blocking, and percent-encodes and
 * decodes text. get() only queues a transfer; the work happens in poll(), which the director calls
 * as a frame poller once the client is attached. libcurl's callbacks fill in the Transfer, and
 * poll() then reports progress and results from it, so user callbacks run inside poll() and not
 * inside get(). Status 0 means a 2xx answer, a positive status is another HTTP code and a negative
 * one a negated CURLcode.
 */
#include "engine/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/engine.hpp"
#include "engine/lifetime.hpp"

namespace eng {

std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so that bytes from 0x80 up give a valid index into hex: 0xC3 becomes %C3.
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. A cut-off or malformed escape such as "%4" or
        // "%zz" is copied as it stands, and '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            int h = val(text[i + 1]), l = val(text[i + 2]);
            if (h >= 0 && l >= 0) {
                out += char(h * 16 + l);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

struct Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    HttpClient::Callback cb;
    HttpClient::Progress progress;
    uint64_t maxBody = 0;
    bool tooBig = false;
    uint64_t received = 0, total = 0;
    uint64_t reportedReceived = 0, reportedTotal = 0;
    int status = 0;  // for transfers that failed before they started
};

size_t onWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // A body of exactly maxBody bytes still fits. Returning fewer bytes than were offered makes
    // libcurl fail the transfer; poll() looks at tooBig first, so the caller sees the size error
    // and not a write error.
    if (t->body.size() + bytes > t->maxBody) {
        t->tooBig = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, bytes);
    return bytes;
}

// Only records the counts, as poll() does the reporting; a nonzero return would abort the
// transfer.
int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->received = uint64_t(std::max<curl_off_t>(0, dlnow));
    t->total = uint64_t(std::max<curl_off_t>(0, dltotal));
    return 0;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    std::vector<std::unique_ptr<Transfer>> failedEarly;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    globalInit();
    impl_->multi = curl_multi_init();
}

// Transfers still pending are dropped and their callbacks are not called. The alive flag tells a
// poll() further up the stack, when a callback destroys the client, to stop touching it.
HttpClient::~HttpClient() {
    *impl_->alive = false;
    detach();
    for (auto& t : impl_->running) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    impl_->running.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = std::max(0.0, connectSeconds);
    timeout_ = std::max(0.0, totalSeconds);
}

void HttpClient::get(const std::string& url, Callback cb, Progress progress) {
    if (!director_ && Engine::hasCurrent()) attach(Engine::current().director());
    auto t = std::make_unique<Transfer>();
    t->url = url;
    t->cb = std::move(cb);
    t->progress = std::move(progress);
    t->maxBody = maxBody_;
    t->easy = curl_easy_init();
    if (!t->easy || !impl_->multi) {
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        t->status = -int(CURLE_FAILED_INIT);
        // Failures to start are queued too, so the callback gets them from the next poll() like
        // other results.
        impl_->failedEarly.push_back(std::move(t));
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 301 reaches the callback as status 301.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout_ * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeout_ * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
    // The Transfer lives on the heap, so this address stays valid while its unique_ptr moves
    // between the vectors.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t->easy = nullptr;
        t->status = -int(CURLE_FAILED_INIT);
        impl_->failedEarly.push_back(std::move(t));
        return;
    }
    impl_->running.push_back(std::move(t));
}

void HttpClient::poll() {
    auto& im = *impl_;
    // Takes the early failures out first: callbacks below may call get() and add new ones, which
    // then wait for the next poll.
    std::vector<std::unique_ptr<Transfer>> done = std::move(im.failedEarly);
    im.failedEarly.clear();
    if (!im.running.empty()) {
        int still = 0;
        curl_multi_perform(im.multi, &still);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(im.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Copied out because the message does not survive removing the handle from the multi.
            CURL* e = m->easy_handle;
            CURLcode res = m->data.result;
            auto it = std::find_if(im.running.begin(), im.running.end(),
                                   [e](const std::unique_ptr<Transfer>& t) { return t->easy == e; });
            if (it == im.running.end()) continue;
            auto t = std::move(*it);
            im.running.erase(it);
            if (t->tooBig) {
                t->status = -int(CURLE_FILESIZE_EXCEEDED);
            } else if (res != CURLE_OK) {
                t->status = -int(res);
            } else {
                long code = 0;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
                // 204 gives 0, 404 stays 404, and a finished transfer without a response code
                // counts as a receive error.
                t->status = (code >= 200 && code < 300) ? 0 : int(code == 0 ? -int(CURLE_RECV_ERROR) : code);
            }
            curl_multi_remove_handle(im.multi, e);
            curl_easy_cleanup(e);
            t->easy = nullptr;
            done.push_back(std::move(t));
        }
    }
    // Progress of the transfers still running (callbacks may start new ones:
    // work on a copy of what to report).
    struct Report {
        Progress fn;
        uint64_t received, total;
    };
    std::vector<Report> reports;
    for (auto& t : im.running) {
        if (t->progress && (t->received != t->reportedReceived || t->total != t->reportedTotal)) {
            t->reportedReceived = t->received;
            t->reportedTotal = t->total;
            reports.push_back({t->progress, t->received, t->total});
        }
    }
    // Finished transfers have left running, so a successful one gets its last count here, ahead of
    // its result.
    for (auto& t : done)
        if (t->progress && t->status == 0 && t->received != t->reportedReceived)
            reports.push_back({t->progress, t->received, t->total});
    // Shares ownership of the flag, which thus outlives the client; after a callback destroys the
    // client, only locals may be used.
    auto alive = im.alive;
    for (auto& r : reports) {
        r.fn(r.received, r.total);
        if (!*alive) return;
    }
    for (auto& t : done) {
        if (t->cb) t->cb(t->status, t->body);
        if (!*alive) return;
    }
}

size_t HttpClient::pending() const { return impl_->running.size() + impl_->failedEarly.size(); }

// Drops an earlier poller first, so that attaching again does not poll the client twice a frame.
void HttpClient::attach(Director& d) {
    detach();
    director_ = &d;
    engineLife_ = engineLifetime();
    pollerId_ = d.addFramePoller([this] { poll(); });
}

void HttpClient::detach() {
    if (!director_) return;
    // Only while that director is still the current engine's (it may be gone).
    if (!engineLife_.expired()) director_->removeFramePoller(pollerId_);
    director_ = nullptr;
    pollerId_ = 0;
}

HttpClient& HttpClient::shared() { return Engine::current().service<HttpClient>(); }

}  // namespace eng
