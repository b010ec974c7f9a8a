/*
 * Collects the files of the seed folders and runs the target's entry point on them, then on inputs
 * mutated from them by a seeded generator. The mutator keeps a pool of its own recent results and
 * builds on them, so an input depends on those made before it, and replaying one input means
 * generating its predecessors again without running them. A run is bracketed by an alarm, and a
 * global index tells the signal handler which input was in progress.
 */
#include "FuzzDriver.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Written before the alarm is armed and read inside the signal handler, hence the type. During a
// seed file it is -1; mutated inputs count from 0.
volatile sig_atomic_t g_index = -1;

// Leaves through _exit, so no destructor or atexit handler runs while the target is stuck in the
// middle of a call. Status 3 differs from the 2 of a usage error.
void onAlarm(int) {
    char msg[96];
    int n = std::snprintf(msg, sizeof msg, "fuzz: input %d hangs (over 10 s)\n", int(g_index));
    if (n > 0) (void)!::write(2, msg, size_t(n));
    ::_exit(3);
}

// A xorshift generator: a state of zero would stay zero for good, which is why the mutator adds 1
// to the multiplied seed, so that seed 0 starts from 1.
struct Rng {
    uint64_t s;
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // An empty range gives 0 without drawing a number. That 0 is no valid index, so callers test
    // for empty containers themselves.
    size_t below(size_t n) { return n ? size_t(next() % n) : 0; }
};

// A file that can't be opened reads as empty bytes and still counts as a seed.
Bytes readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What malformed files are made of: the readers' delimiters, numbers at the
// edges of their types, and the tokens of the target's dictionary.
const char* const kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "<", ">", "/>", "</", "=", "\n", "\r\n", "\t",
                               " ", "0", "-1", "1e400", "-1e400", "1e39", "3.4e38", "nan", "inf", "-0",
                               "2147483647", "2147483648", "-2147483649", "9223372036854775807",
                               "18446744073709551615", "1e-320", "\xEF\xBB\xBF", "\\u0000", "\xff", "\0"};

// The corpus must hold at least one entry, though that entry may be empty: next() indexes it
// without a test, and main() refuses an empty corpus beforehand.
class Mutator {
public:
    Mutator(uint64_t seed, std::vector<Bytes> corpus, std::vector<std::string> dict, size_t maxLen)
        : rng_{seed * 0x9E3779B97F4A7C15ull + 1}, corpus_(std::move(corpus)), dict_(std::move(dict)), maxLen_(maxLen) {
        // The "\0" token looks like an empty C string, so it is rebuilt here as a string of one
        // zero byte.
        for (const char* t : kTokens) tokens_.push_back(t[0] ? t : std::string(1, '\0'));
        for (auto& d : dict_) tokens_.push_back(d);
    }

    Bytes next() {
        // Once the pool has entries, about one input in three starts from a recent result, which
        // lets mutations pile up over several inputs.
        Bytes b = !recent_.empty() && rng_.below(3) == 0 ? recent_[rng_.below(recent_.size())]
                                                         : corpus_[rng_.below(corpus_.size())];
        size_t n = 1 + rng_.below(8);
        for (size_t i = 0; i < n; ++i) mutate(b);
        // The cut comes after the mutations because a seed is read at its full length and
        // insertions can push the bytes past the limit.
        if (b.size() > maxLen_) b.resize(maxLen_);
        if (recent_.size() < 64) recent_.push_back(b);
        else recent_[rng_.below(recent_.size())] = b;
        return b;
    }

private:
    void insert(Bytes& b, size_t at, const Bytes& what) { b.insert(b.begin() + long(at), what.begin(), what.end()); }

    void mutate(Bytes& b) {
        // The range includes b.size(), so an insertion can land at the very end. The number is
        // drawn even for cases that ignore it; moving the draw would change every later input of a
        // seed.
        size_t at = rng_.below(b.size() + 1);
        switch (rng_.below(9)) {
            case 0:  // flip a bit
                if (!b.empty()) b[rng_.below(b.size())] ^= uint8_t(1u << rng_.below(8));
                break;
            case 1:  // a random byte
                if (!b.empty()) b[rng_.below(b.size())] = uint8_t(rng_.next());
                break;
            case 2: {  // insert random bytes
                Bytes r(1 + rng_.below(8));
                for (auto& c : r) c = uint8_t(rng_.next());
                insert(b, at, r);
                break;
            }
            case 3: {  // delete a range
                if (b.empty()) break;
                // As from lies below the size, at least one byte is left to delete. With 10 bytes
                // and from 7, len is 1 to 3 and the range ends at 10 at most.
                size_t from = rng_.below(b.size()), len = 1 + rng_.below(std::min<size_t>(b.size() - from, 64));
                b.erase(b.begin() + long(from), b.begin() + long(from + len));
                break;
            }
            case 4:
            case 5: {  // a token, in place of a few bytes or between them
                const std::string& t = tokens_[rng_.below(tokens_.size())];
                if (!b.empty() && rng_.below(2)) {
                    // With 5 bytes, at 3 and a draw of 4, only the 2 bytes left are replaced. When
                    // at is the end, len is 0 and the token is appended.
                    size_t len = std::min<size_t>(b.size() - std::min(at, b.size()), 1 + rng_.below(6));
                    b.erase(b.begin() + long(std::min(at, b.size())), b.begin() + long(std::min(at, b.size()) + len));
                    at = std::min(at, b.size());
                }
                insert(b, at, Bytes(t.begin(), t.end()));
                break;
            }
            case 6: {  // copy a chunk elsewhere
                if (b.empty()) break;
                size_t from = rng_.below(b.size()), len = 1 + rng_.below(std::min<size_t>(b.size() - from, 256));
                // Copied out first, since a vector can't insert a range of its own elements into
                // itself.
                Bytes chunk(b.begin() + long(from), b.begin() + long(from + len));
                insert(b, rng_.below(b.size() + 1), chunk);
                break;
            }
            case 7: {  // repeat a chunk many times: deep nesting, long lines, long lists
                if (b.empty()) break;
                size_t from = rng_.below(b.size()), len = 1 + rng_.below(std::min<size_t>(b.size() - from, 32));
                Bytes chunk(b.begin() + long(from), b.begin() + long(from + len));
                // One time in four the count reaches up to 20001, otherwise up to 201. The loop
                // below also stops at maxLen_, so 32-byte chunks under a limit of 65536 end after
                // 2048 rounds.
                size_t times = 2 + rng_.below(rng_.below(4) == 0 ? 20000 : 200);
                Bytes rep;
                for (size_t i = 0; i < times && rep.size() < maxLen_; ++i) rep.insert(rep.end(), chunk.begin(), chunk.end());
                insert(b, from, rep);
                break;
            }
            case 8: {  // splice with another seed
                const Bytes& o = corpus_[rng_.below(corpus_.size())];
                if (o.empty()) break;
                size_t from = rng_.below(o.size());
                // Keeps the head of the input up to at and joins it to the tail of the other seed.
                b.resize(std::min(at, b.size()));
                b.insert(b.end(), o.begin() + long(from), o.end());
                break;
            }
        }
    }

    Rng rng_;
    std::vector<Bytes> corpus_, recent_;
    std::vector<std::string> dict_, tokens_;
    size_t maxLen_;
};

int usage() {
    std::fprintf(stderr,
                 "usage: fuzz_NAME [--inputs N] [--seed S] [--max-len BYTES] [--dict FILE] [--only K] CORPUS_DIR...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long inputs = 10000, only = -1;
    uint64_t seed = 1;
    size_t maxLen = 64 * 1024;
    std::vector<std::string> dict;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the option's value. As the last argument an option gets null, its test
        // fails, and the leading dash sends it down to usage().
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--inputs" && (v = value())) inputs = std::atol(v);
        else if (a == "--seed" && (v = value())) seed = std::strtoull(v, nullptr, 10);
        else if (a == "--max-len" && (v = value())) maxLen = std::strtoul(v, nullptr, 10);
        else if (a == "--only" && (v = value())) only = std::atol(v);
        else if (a == "--dict" && (v = value())) {
            std::ifstream in(v);
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] != '#') dict.push_back(line);
        } else if (!a.empty() && a[0] != '-') {
            std::error_code ec;
            std::vector<fs::path> files;
            for (auto& e : fs::directory_iterator(a, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            if (ec) {
                std::fprintf(stderr, "fuzz: corpus %s: %s\n", a.c_str(), ec.message().c_str());
                return 2;
            }
            std::sort(files.begin(), files.end());  // the same order on every machine
            for (auto& f : files) corpus.push_back(readFile(f));
        } else {
            return usage();
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz: no seed files\n");
        return usage();
    }
    // The symbol is weak, so its address is null when the target defines no such function.
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    ::signal(SIGALRM, onAlarm);

    auto run = [&](long index, const Bytes& b) {
        g_index = sig_atomic_t(index);
        ::alarm(10);
        LLVMFuzzerTestOneInput(b.data(), b.size());
        ::alarm(0);
    };
    auto t0 = std::chrono::steady_clock::now();
    Mutator m(seed, corpus, dict, maxLen);
    if (only >= 0) {
        // The skipped inputs are generated because each one advances the generator and the pool:
        // --only 3 makes inputs 0, 1 and 2, then runs the next. The dictionary and the length
        // limit must match the reported run too.
        for (long k = 0; k < only; ++k) m.next();
        run(only, m.next());
        if (DoriFuzzerFinish) DoriFuzzerFinish();
        return 0;
    }
    for (auto& b : corpus) run(-1, b);
    // The input is made before run() arms the alarm, so the ten seconds cover the target alone.
    for (long k = 0; k < inputs; ++k) run(k, m.next());
    if (DoriFuzzerFinish) DoriFuzzerFinish();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("fuzz: %zu seeds and %ld inputs of seed %llu in %.1f s (%.0f inputs/s); no crash, hang or report\n",
                corpus.size(), inputs, static_cast<unsigned long long>(seed), s, double(inputs) / std::max(s, 1e-9));
    return 0;
}
