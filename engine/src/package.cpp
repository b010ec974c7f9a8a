/*
 * Fetches a zip package over HTTP and unpacks it into a storage folder. A download is a chain of
 * callbacks: update() asks for the version text, onVersion() compares it with the stored one and
 * asks for the package, and onPackage() unpacks it and records the new version last. Unpacking
 * parses, checks and inflates the whole archive in memory before it touches the disk, so a refused
 * archive changes nothing in the storage. A write failure part way, however, leaves the files
 * already renamed into place. busy_ spans the chain and keeps a second update from starting.
 */
#include "engine/package.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <set>

#include "engine/http.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Zip numbers are little-endian and may lie unaligned, so they are put together byte by byte: 0x34
// 0x12 gives 0x1234. The caller checks first that the bytes are there.
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, since a plain int shifted by 24 could run into the sign
// bit.
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// One checked archive member, held unpacked in memory until writing starts. The name has lost its
// trailing slash, so dir alone tells a folder from an empty file.
struct Entry {
    std::string name;
    bool dir = false;
    std::vector<unsigned char> data;
};

// A relative path of plain components, or "" with the reason.
std::string checkName(const std::string& name, std::string& why) {
    auto bad = [&](std::string w) {
        why = std::move(w);
        return std::string();
    };
    if (name.empty()) return bad("an entry without a name");
    if (name.size() > 1024) return bad("an entry name longer than 1024 bytes");
    // Read as unsigned, so that UTF-8 bytes from 0x80 up do not count as negative and fall under
    // the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':')
            return bad("the entry name '" + name + "' holds a character no package name may hold");
    if (name[0] == '/') return bad("the entry '" + name + "' is an absolute path");
    std::string rest = name;
    if (rest.back() == '/') rest.pop_back();
    size_t start = 0;
    // Looks at one component per round: "a/../b" is refused at its second. The bound is <= so that
    // an empty component after a last slash is still seen: "a//" loses one slash above and fails
    // here.
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return bad("the entry '" + name + "' would leave the storage folder");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return rest;
}

// Inflates in one call into a buffer of exactly the declared size. It succeeds only if the stream
// ends and fills that size, so data that would unpack to more than it declared fails instead of
// growing the buffer.
bool inflateRaw(const unsigned char* in, size_t inLen, std::vector<unsigned char>& out, size_t expected) {
    out.assign(expected, 0);
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data without a zlib header, which is
    // how zip holds it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = uInt(inLen);
    z.next_out = out.data();
    z.avail_out = uInt(expected);
    int rc = inflate(&z, Z_FINISH);
    bool ok = rc == Z_STREAM_END && z.total_out == expected;
    inflateEnd(&z);
    return ok;
}

// Parses and checks every entry; nothing is written here.
bool readArchive(const std::vector<unsigned char>& a, std::vector<Entry>& entries, std::string& why,
                 const UnpackLimits& limits) {
    auto bad = [&](std::string w) {
        why = std::move(w);
        return false;
    };
    // An end record without a comment takes 22 bytes; the test below also keeps n - 22 from
    // wrapping.
    const size_t n = a.size();
    if (n < 22) return bad("the package is too short to be a zip archive");
    // The end record lies in the last 22 + 65535 bytes.
    size_t eocd = std::string::npos;
    // Searches backwards from the last place a record fits, and i-- > 0 still lets index 0 be
    // tried. With n = 100 the first i is 78.
    for (size_t i = n - 22 + 1; i-- > 0 && n - i <= 22 + 65535;) {
        if (u32(&a[i]) == 0x06054b50) {
            eocd = i;
            break;
        }
    }
    if (eocd == std::string::npos) return bad("the package is no zip archive (no end record)");
    const unsigned char* e = &a[eocd];
    uint16_t count = u16(e + 10);
    uint32_t cdSize = u32(e + 12), cdOff = u32(e + 16);
    if (u16(e + 4) != 0 || u16(e + 6) != 0 || u16(e + 8) != count)
        return bad("the package spans several archives");
    if (count == 0xffff || cdOff == 0xffffffff) return bad("the package is a zip64 archive, which is not taken");
    if (count > limits.maxEntries) return bad("the package holds more than " + std::to_string(limits.maxEntries) + " entries");
    // Added in 64 bits, since the sum of two 32-bit values could wrap and pass.
    if (uint64_t(cdOff) + cdSize > eocd) return bad("the package's directory lies outside it");
    uint64_t total = 0;
    std::set<std::string> names;
    size_t p = cdOff;
    for (uint16_t i = 0; i < count; ++i) {
        if (p + 46 > eocd || u32(&a[p]) != 0x02014b50) return bad("the package's directory is damaged");
        const unsigned char* c = &a[p];
        uint16_t madeBy = u16(c + 4), flags = u16(c + 8), method = u16(c + 10);
        uint32_t crc = u32(c + 16), csize = u32(c + 20), usize = u32(c + 24);
        uint16_t nlen = u16(c + 28), xlen = u16(c + 30), clen = u16(c + 32);
        uint32_t attrs = u32(c + 38), local = u32(c + 42);
        // The variable-length parts must lie inside the directory before the name is copied out.
        if (p + 46 + nlen + xlen + clen > eocd) return bad("the package's directory is damaged");
        std::string raw(reinterpret_cast<const char*>(c + 46), nlen);
        p += 46 + size_t(nlen) + xlen + clen;

        Entry en;
        en.name = checkName(raw, why);
        if (en.name.empty()) return false;
        en.dir = raw.back() == '/';
        // Compared without the trailing slash, so "a" and "a/" count as the same name.
        if (!names.insert(en.name).second) return bad("the entry '" + raw + "' comes twice");
        if ((madeBy >> 8) == 3) {  // made on a Unix system: the mode is in the high attribute bits
            uint32_t mode = attrs >> 16;
            if ((mode & S_IFMT) == S_IFLNK) return bad("the entry '" + raw + "' is a link");
            // A mode without type bits is let through; dir comes from the trailing slash in any
            // case.
            if ((mode & S_IFMT) != 0 && (mode & S_IFMT) != S_IFREG && (mode & S_IFMT) != S_IFDIR)
                return bad("the entry '" + raw + "' is no plain file");
        }
        if (flags & 1) return bad("the entry '" + raw + "' is encrypted");
        if (en.dir) {
            if (usize != 0) return bad("the folder entry '" + raw + "' holds data");
            entries.push_back(std::move(en));
            continue;
        }
        // Adds up declared sizes before the entry is unpacked, so an archive that claims too much
        // stops before the memory is taken. The 64-bit sum cannot wrap with 16-bit counts of
        // 32-bit sizes.
        total += usize;
        if (total > limits.maxTotalBytes)
            return bad("the package unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
        if (uint64_t(local) + 30 > n || u32(&a[local]) != 0x04034b50)
            return bad("the entry '" + raw + "' has no local header");
        // The local header has its own name and extra lengths, which may differ from the
        // directory's, so the data start comes from here: local 100 with a 5-byte name and no
        // extra field gives 135.
        size_t data = size_t(local) + 30 + u16(&a[local + 26]) + u16(&a[local + 28]);
        if (uint64_t(data) + csize > n) return bad("the entry '" + raw + "' is cut short");
        if (method == 0) {
            if (csize != usize) return bad("the entry '" + raw + "' is damaged");
            en.data.assign(a.begin() + long(data), a.begin() + long(data + csize));
        } else if (method == 8) {
            if (!inflateRaw(&a[data], csize, en.data, usize)) return bad("the entry '" + raw + "' does not inflate");
        } else {
            return bad("the entry '" + raw + "' uses compression method " + std::to_string(method) +
                       ", which is not taken");
        }
        if (uint32_t(crc32(0L, en.data.data(), uInt(en.data.size()))) != crc)
            return bad("the entry '" + raw + "' fails its checksum");
        entries.push_back(std::move(en));
    }
    // A name may not be both a file and a folder ("a" and "a/b").
    for (auto& en : entries)
        if (!en.dir)
            for (auto& other : names)
                if (other.size() > en.name.size() && other.compare(0, en.name.size(), en.name) == 0 &&
                    other[en.name.size()] == '/')
                    return bad("the entry '" + en.name + "' is both a file and a folder");
    return true;
}

// Creates the folders of `rel` under `root` without following any link.
bool makeFolders(const fs::path& root, const fs::path& rel, std::string& why) {
    auto bad = [&](std::string w) {
        why = std::move(w);
        return false;
    };
    fs::path at = root;
    // For "a/b" this checks or makes root/a, then root/a/b. An empty rel, as for a file at the top
    // level, does nothing.
    for (auto& part : rel) {
        at /= part;
        std::error_code ec;
        auto st = fs::symlink_status(at, ec);
        if (fs::is_symlink(st)) return bad("the storage folder holds a link at " + at.string());
        if (fs::exists(st)) {
            if (!fs::is_directory(st)) return bad(at.string() + " is a file where the package has a folder");
            continue;
        }
        // create_directory also answers false when the folder is already there, so only false
        // together with an error is a failure.
        if (!fs::create_directory(at, ec) && ec) return bad("cannot make " + at.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace

// Sets badPackage only when the archive itself is refused; a storage fault gives files = -1
// instead. Otherwise files counts the plain files written, not the folders. Stored files that the
// package does not name are left alone.
UnpackResult unpackZip(const std::vector<unsigned char>& archive, const fs::path& storage, UnpackLimits limits) {
    UnpackResult r;
    std::vector<Entry> entries;
    if (!readArchive(archive, entries, r.error, limits)) {
        r.badPackage = true;
        return r;
    }
    auto fail = [&](std::string w) {
        r.error = std::move(w);
        r.files = -1;
        return r;
    };
    std::error_code ec;
    fs::create_directories(storage, ec);
    if (fs::is_symlink(fs::symlink_status(storage, ec)) || !fs::is_directory(storage, ec))
        return fail("the storage folder " + storage.string() + " is no folder");
    std::random_device rd;
    r.files = 0;
    for (auto& en : entries) {
        fs::path rel = en.name;
        std::string why;
        if (!makeFolders(storage, en.dir ? rel : rel.parent_path(), why)) return fail(why);
        if (en.dir) continue;
        fs::path target = storage / rel;
        auto st = fs::symlink_status(target, ec);
        if (fs::is_symlink(st) || fs::is_directory(st)) return fail(target.string() + " is a link or a folder; not replaced");
        // Written aside, then renamed over the old file (a rename replaces a
        // name, it never writes through one).
        fs::path tmp = target.parent_path() / (".unpack-" + std::to_string(rd()));
        {
            // The enclosing block ends the stream's life, which flushes and closes the file before
            // it is renamed.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(en.data.data()), std::streamsize(en.data.size()));
            if (!out) {
                fs::remove(tmp, ec);
                return fail("cannot write " + target.string());
            }
        }
        fs::rename(tmp, target, ec);
        if (ec) {
            fs::remove(tmp, ec);
            return fail("cannot write " + target.string() + ": " + ec.message());
        }
        ++r.files;
    }
    return r;
}

PackageDownloader::PackageDownloader(Options o) : opts_(std::move(o)), http_(std::make_unique<HttpClient>()) {}

PackageDownloader::~PackageDownloader() = default;

// A missing file gives an empty string, which no version accepted by onVersion() equals, so a
// first run downloads.
std::string PackageDownloader::localVersion() const {
    std::ifstream in(opts_.storage / "version");
    std::string v;
    std::getline(in, v);
    return v;
}

bool PackageDownloader::update() {
    if (busy_) return false;
    busy_ = true;
    // No percentage equals -1, so the first progress value is reported even if it is 0.
    lastPercent_ = -1;
    http_->setTimeouts(opts_.connectTimeout, opts_.timeout);
    http_->setMaxBodyBytes(4096);
    http_->get(opts_.versionUrl, [this](int s, const std::string& b) { onVersion(s, b); });
    return true;
}

// busy_ is cleared before the handler runs, so a handler that calls update() again is not turned
// away.
void PackageDownloader::fail(Error e, const std::string& detail) {
    busy_ = false;
    if (onError) onError(e, detail);
}

void PackageDownloader::onVersion(int status, const std::string& body) {
    if (status != 0) return fail(Error::Network, "version " + opts_.versionUrl + ": status " + std::to_string(status));
    std::string v = body;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r' || v.back() == ' ')) v.pop_back();
    bool ok = !v.empty() && v.size() <= 64;
    for (unsigned char c : v) ok = ok && c > 0x20 && c < 0x7f;
    if (!ok) return fail(Error::BadPackage, "version " + opts_.versionUrl + ": the answer is no version text");
    // Only equality counts: an older version text from the server is downloaded too.
    if (v == localVersion()) return fail(Error::NoNewVersion, v);
    http_->setMaxBodyBytes(opts_.limits.maxTotalBytes);
    http_->get(
        opts_.packageUrl, [this, v](int s, const std::string& b) { onPackage(s, b, v); },
        [this](uint64_t got, uint64_t total) {
            if (!total || !onProgress) return;
            // Whole percents, each reported once in a row: 512 of 2048 bytes gives 25.
            int pct = int(got * 100 / total);
            if (pct != lastPercent_) {
                lastPercent_ = pct;
                onProgress(pct);
            }
        });
}

void PackageDownloader::onPackage(int status, const std::string& body, const std::string& version) {
    if (status != 0) return fail(Error::Network, "package " + opts_.packageUrl + ": status " + std::to_string(status));
    std::vector<unsigned char> bytes(body.begin(), body.end());
    auto r = unpackZip(bytes, opts_.storage, opts_.limits);
    if (r.files < 0) return fail(r.badPackage ? Error::BadPackage : Error::Storage, "package " + opts_.packageUrl + ": " + r.error);
    // Written only after unpacking has succeeded, so after a failure the old version still stands
    // and the next update() fetches the package again.
    std::ofstream(opts_.storage / "version", std::ios::trunc) << version << "\n";
    busy_ = false;
    if (onSuccess) onSuccess(version);
}

}  // namespace eng
