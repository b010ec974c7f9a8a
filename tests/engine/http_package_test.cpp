/*
 * Tests unpacking and downloading of packages with zip archives built in memory, field by field,
 * so that single header fields can be bent. The Unpack tests hand such bytes to unpackZip and
 * compare both its result and what is on disk afterwards. The Downloader test serves them from a
 * loopback server and steps engine frames until the update ends. The target folder lies one level
 * below the temporary folder, so a file that escaped it would still land where the test can look
 * for it.
 */
#include "engine/package.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "EngineFixture.hpp"
#include "http_loopback_server.hpp"

namespace fs = std::filesystem;

namespace {

// Writes zip archives for the tests: stored or deflated entries, with the
// fields a hostile package might bend.
class ZipWriter {
public:
    // The defaults describe a valid stored entry; a test changes just the field it is about.
    struct Item {
        std::string name;
        std::string data;
        bool deflate = false;
        uint32_t unixMode = 0;  // 0: no Unix mode
        uint16_t flags = 0;
        // Overrides only the number in the headers. The body still follows `deflate`, so method 12
        // here labels plain stored bytes.
        uint16_t method = 0xffff;  // 0xffff: from `deflate`
        bool badCrc = false;
    };
    void add(Item it) { items_.push_back(std::move(it)); }
    void add(const std::string& name, const std::string& data, bool deflate = false) {
        Item it;
        it.name = name;
        it.data = data;
        it.deflate = deflate;
        add(it);
    }
    // Writes each local header with its data, then the central directory, then the end record.
    // Both headers of an entry are filled from the same values, so a bent field is bent in both
    // and a reader meets it whichever one it trusts. For "a.txt" with "hello" the local part takes
    // 30 + 5 + 5 = 40 bytes, so a second entry would get offset 40.
    std::vector<unsigned char> bytes() const {
        std::string out, cd;
        for (auto& it : items_) {
            std::string body = it.data;
            uint16_t method = it.method != 0xffff ? it.method : (it.deflate ? 8 : 0);
            if (it.deflate) body = deflateRaw(it.data);
            // Zip takes the checksum over the uncompressed data, not over the body. Flipping one
            // bit is enough to make it wrong for certain.
            uint32_t crc = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(it.data.data()), uInt(it.data.size())));
            if (it.badCrc) crc ^= 1;
            // Taken before the header is appended, because the directory must point at the
            // header's first byte.
            uint32_t offset = uint32_t(out.size());
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, it.flags);
            put16(out, method);
            put32(out, 0);
            put32(out, crc);
            put32(out, uint32_t(body.size()));
            put32(out, uint32_t(it.data.size()));
            put16(out, uint16_t(it.name.size()));
            put16(out, 0);
            out += it.name + body;
            put32(cd, 0x02014b50);
            // The 3 in the high byte names Unix as the origin, which tells a reader that the
            // external attributes below carry a file mode.
            put16(cd, it.unixMode ? uint16_t(3 << 8 | 20) : 20);
            put16(cd, 20);
            put16(cd, it.flags);
            put16(cd, method);
            put32(cd, 0);
            put32(cd, crc);
            put32(cd, uint32_t(body.size()));
            put32(cd, uint32_t(it.data.size()));
            put16(cd, uint16_t(it.name.size()));
            put16(cd, 0);
            put16(cd, 0);
            put16(cd, 0);
            put16(cd, 0);
            // The Unix mode sits in the upper 16 bits: a link with mode 0777 is 0xA1FF, stored as
            // 0xA1FF0000.
            put32(cd, it.unixMode << 16);
            put32(cd, offset);
            cd += it.name;
        }
        // Read before the directory is appended, since the end record needs the directory's start.
        uint32_t cdOff = uint32_t(out.size());
        out += cd;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, uint16_t(items_.size()));
        put16(out, uint16_t(items_.size()));
        put32(out, uint32_t(cd.size()));
        put32(out, cdOff);
        put16(out, 0);
        return {out.begin(), out.end()};
    }

private:
    // Zip numbers are little-endian: the local signature 0x04034b50 comes out as the bytes 50 4b
    // 03 04.
    static void put16(std::string& s, uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    }
    static void put32(std::string& s, uint32_t v) {
        put16(s, uint16_t(v & 0xffff));
        put16(s, uint16_t(v >> 16));
    }
    static std::string deflateRaw(const std::string& in) {
        z_stream z{};
        // Negative window bits give a raw deflate stream without zlib's header and trailer, which
        // is what zip method 8 holds.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Large enough for the worst case, so one call with Z_FINISH completes the stream; the
        // string is then cut to the bytes written.
        std::string out(compressBound(uLong(in.size())) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
    std::vector<Item> items_;
};

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every path below `dir`, relative, sorted.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    // The iterator would throw on a missing folder. An empty list therefore means that nothing was
    // written, whether or not the folder was made.
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class Unpack : public ::testing::Test {
protected:
    TempDir tmp;
    // Only named here, not created, so unpackZip has to make it.
    fs::path storage() const { return tmp.path() / "storage"; }
};

TEST_F(Unpack, WritesStoredAndDeflatedFilesInsideTheFolder) {
    ZipWriter z;
    z.add("a.txt", "hello");
    // A folder entry, which does not count as a file: four entries are added and three files are
    // reported.
    z.add("data/", "");
    z.add("data/table.json", std::string(5000, 'x') + "{\"中\":1}", true);
    // The length is given because the data starts with a zero byte, and a plain literal would end
    // there. No entry names data/deep, so its folder must be made on the way.
    z.add("data/deep/more.bin", std::string("\0\1\2", 3));
    auto r = eng::unpackZip(z.bytes(), storage());
    ASSERT_EQ(r.files, 3) << r.error;
    EXPECT_EQ(readFile(storage() / "a.txt"), "hello");
    EXPECT_EQ(readFile(storage() / "data/table.json"), std::string(5000, 'x') + "{\"中\":1}");
    EXPECT_EQ(readFile(storage() / "data/deep/more.bin"), std::string("\0\1\2", 3));
    // A newer package replaces a file.
    ZipWriter z2;
    z2.add("a.txt", "again", true);
    EXPECT_EQ(eng::unpackZip(z2.bytes(), storage()).files, 1);
    EXPECT_EQ(readFile(storage() / "a.txt"), "again");
}

// Where a good entry precedes the bad one, as with "ok.txt", the empty listing shows that every
// entry is checked before the first is written.
TEST_F(Unpack, AHostilePackageIsRefusedWholeAndWritesNothing) {
    auto plain = [](std::string name) {
        ZipWriter::Item it;
        it.name = std::move(name);
        it.data = "x";
        return it;
    };
    struct Case {
        // Only a label for failure messages; it is not compared with the error text.
        const char* why;
        std::vector<ZipWriter::Item> items;
    };
    // Takes the item by value, so each case bends its own copy.
    auto with = [&](ZipWriter::Item it, auto change) {
        change(it);
        return it;
    };
    std::vector<Case> cases = {
        {"leaves the folder", {plain("ok.txt"), plain("../evil.txt")}},
        {"leaves the folder", {plain("a/../../evil.txt")}},
        {"absolute", {plain("/tmp/evil.txt")}},
        {"backslash", {plain("..\\evil.txt")}},
        {"drive", {plain("C:evil.txt")}},
        {"dot", {plain("./a.txt")}},
        {"empty part", {plain("a//b.txt")}},
        {"control", {plain("a\nb.txt")}},
        {"link", {with(plain("link"), [](auto& i) { i.unixMode = S_IFLNK | 0777; })}},
        {"device", {with(plain("dev"), [](auto& i) { i.unixMode = S_IFCHR | 0666; })}},
        {"encrypted", {with(plain("a.txt"), [](auto& i) { i.flags = 1; })}},
        {"checksum", {plain("ok.txt"), with(plain("a.txt"), [](auto& i) { i.badCrc = true; })}},
        {"method", {with(plain("a.txt"), [](auto& i) { i.method = 12; })}},
        {"twice", {plain("a.txt"), plain("a.txt")}},
        {"file and folder", {plain("a"), plain("a/b.txt")}},
    };
    for (auto& c : cases) {
        ZipWriter z;
        for (auto& it : c.items) z.add(it);
        auto r = eng::unpackZip(z.bytes(), storage());
        EXPECT_EQ(r.files, -1) << c.why;
        EXPECT_TRUE(r.badPackage) << c.why;
        EXPECT_FALSE(r.error.empty()) << c.why;
        EXPECT_TRUE(listing(storage()).empty()) << c.why << ": " << listing(storage()).size();
        EXPECT_FALSE(fs::exists(tmp.path() / "evil.txt")) << c.why;
    }
    // Not an archive, cut short, too big, too many entries.
    std::vector<unsigned char> junk(100, 'j');
    EXPECT_TRUE(eng::unpackZip(junk, storage()).badPackage);
    ZipWriter z;
    z.add("a.txt", std::string(1000, 'a'));
    auto bytes = z.bytes();
    // Drops the 35 bytes of header and name and 5 of data. The end record survives but still puts
    // the directory at 1035, while it now starts at 995.
    std::vector<unsigned char> cut(bytes.begin() + 40, bytes.end());
    EXPECT_TRUE(eng::unpackZip(cut, storage()).badPackage);
    eng::UnpackLimits small;
    // One byte less than the 1000 that "a.txt" unpacks to.
    small.maxTotalBytes = 999;
    EXPECT_TRUE(eng::unpackZip(bytes, storage(), small).badPackage);
    // Resets the size limit, so only the entry limit can cause the next refusal.
    small = {};
    small.maxEntries = 0;
    EXPECT_TRUE(eng::unpackZip(bytes, storage(), small).badPackage);
    EXPECT_TRUE(listing(storage()).empty());
}

// The names in these packages are fine; it is the folder on disk that holds links. The result is
// thus an error without badPackage, both for a link as parent folder and for one as the target
// itself.
TEST_F(Unpack, LinksInsideTheFolderAreNeverWrittenThrough) {
    fs::create_directories(storage());
    fs::create_directories(tmp.path() / "outside");
    std::ofstream(tmp.path() / "outside" / "keep.txt") << "mine";
    fs::create_directory_symlink(tmp.path() / "outside", storage() / "dirlink");
    fs::create_symlink(tmp.path() / "outside" / "keep.txt", storage() / "filelink");
    for (const char* name : {"dirlink/new.txt", "filelink"}) {
        ZipWriter z;
        z.add(name, "overwritten");
        auto r = eng::unpackZip(z.bytes(), storage());
        EXPECT_EQ(r.files, -1) << name;
        EXPECT_FALSE(r.badPackage) << name;
        EXPECT_NE(r.error.find("link"), std::string::npos) << r.error;
    }
    EXPECT_EQ(readFile(tmp.path() / "outside" / "keep.txt"), "mine");
    EXPECT_EQ(listing(tmp.path() / "outside"), (std::vector<std::string>{"keep.txt"}));
}

class Downloader : public EngineFixture {
protected:
    // Steps frames while real time passes until the downloader is idle.
    void waitIdle(eng::PackageDownloader& d) {
        // The deadline keeps a stuck download from hanging the run; the checks after the wait then
        // fail instead.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (d.busy() && std::chrono::steady_clock::now() < end) {
            host->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    TempDir tmp;
};

// One downloader goes through four updates in a row, and each depends on the version the earlier
// ones left behind.
TEST_F(Downloader, FetchesANewVersionOnceAndReportsEachOutcome) {
    // The handler reads this, the status and the package by reference on the server's thread. They
    // are changed only while the downloader is idle, between waitIdle and the next update().
    std::string version = "2";
    ZipWriter z;
    z.add("CUI/game/Menu.json", std::string(300000, ' ') + "{}", true);
    std::string package;
    {
        auto b = z.bytes();
        package.assign(b.begin(), b.end());
    }
    int packageStatus = 200;
    LoopbackHttpServer server([&](const httplib::Request& req, httplib::Response& res) {
        // The newline must not become part of the version: the report below is "ok 2".
        if (req.path == "/game/testgame/version/") res.set_content(version + "\n", "text/plain");
        else if (req.path == "/game/testgame/package.zip") {
            res.status = packageStatus;
            res.set_content(package, "application/zip");
        } else res.status = 404;
    });
    eng::PackageDownloader::Options o;
    o.versionUrl = server.url() + "/game/testgame/version/";
    o.packageUrl = server.url() + "/game/testgame/package.zip";
    o.storage = tmp.path() / "update";
    eng::PackageDownloader d(o);
    std::vector<std::string> reports;
    std::vector<int> progress;
    d.onError = [&](eng::PackageDownloader::Error e, const std::string&) { reports.push_back("error " + std::to_string(int(e))); };
    d.onProgress = [&](int p) { progress.push_back(p); };
    d.onSuccess = [&](const std::string& v) { reports.push_back("ok " + v); };

    EXPECT_EQ(d.localVersion(), "");
    ASSERT_TRUE(d.update());
    EXPECT_FALSE(d.update()) << "one update at a time";
    waitIdle(d);
    ASSERT_EQ(reports, (std::vector<std::string>{"ok 2"}));
    EXPECT_EQ(d.localVersion(), "2");
    // 300000 spaces and the two braces.
    EXPECT_EQ(readFile(o.storage / "CUI/game/Menu.json").size(), 300002u);
    ASSERT_FALSE(progress.empty());
    // Repeated values are allowed, steps backwards are not.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);

    // Same version: nothing fetched. A failing server: a network error. A bad package: refused.
    d.update();
    waitIdle(d);
    EXPECT_EQ(reports.back(), "error " + std::to_string(int(eng::PackageDownloader::Error::NoNewVersion)));
    // Has to differ from the stored "2", or the update would end with NoNewVersion before asking
    // for the package.
    version = "3";
    packageStatus = 500;
    d.update();
    waitIdle(d);
    EXPECT_EQ(reports.back(), "error " + std::to_string(int(eng::PackageDownloader::Error::Network)));
    // The failed fetch did not store "3", so the next update sees a new version again and gets as
    // far as the package.
    packageStatus = 200;
    ZipWriter evil;
    evil.add("../escape.txt", "x");
    auto eb = evil.bytes();
    package.assign(eb.begin(), eb.end());
    d.update();
    waitIdle(d);
    EXPECT_EQ(reports.back(), "error " + std::to_string(int(eng::PackageDownloader::Error::BadPackage)));
    // Neither failure moved the version on, so a later update can try again.
    EXPECT_EQ(d.localVersion(), "2");
    EXPECT_FALSE(fs::exists(tmp.path() / "escape.txt"));
}
