/*
 * Turns TMX map XML into a checked TMXMapInfo and draws it as a tree of nodes. The parser reads
 * the map's attributes, then the tilesets, then the layers, because each tile number is checked
 * against the tilesets. Whatever the encoding, layer data ends as one GID and one flip byte per
 * cell. A fault found on the way throws TileMapError, so no half-read map is returned. TMXTiledMap
 * then makes one TMXLayer child per layer; they share the map info, and each draws its cells with
 * the textures it fetched when created.
 */
#include "engine/tilemap.hpp"

#include <pugixml.hpp>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace eng {

TileMapError::TileMapError(const std::string& file, const std::string& why)
    : std::runtime_error("tile map '" + file + "': " + why), file_(file) {}

Rect TMXTileset::rectForGid(uint32_t gid) const {
    // The GID must be free of flip bits and not below firstGid, since the unsigned subtraction
    // would wrap. With firstGid 1, 4 columns, 32 x 32 tiles, margin 1 and spacing 2, GID 6 has id
    // 5, so column 1 and row 1, and its rectangle starts at (35, 35).
    uint32_t id = gid - firstGid;
    float tw = tileSize.width, th = tileSize.height;
    // With the column count unknown, every GID gets the rectangle of the first tile.
    if (columns <= 0) return {float(margin), float(margin), tw, th};
    uint32_t col = id % uint32_t(columns), row = id / uint32_t(columns);
    return {margin + col * (tw + spacing), margin + row * (th + spacing), tw, th};
}

const TMXLayerInfo* TMXMapInfo::layer(const std::string& name) const {
    // Of layers with the same name the first in the file wins. The pointer leads into layers_, so
    // it lives no longer than the map info.
    for (auto& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

const TMXTileset* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    // Flip bits are dropped first, so raw tile numbers can be passed as well.
    gid &= kTileGidMask;
    if (gid == 0) return nullptr;
    // The last tileset whose first GID is not above the GID.
    const TMXTileset* found = nullptr;
    for (auto& ts : tilesets_) {
        // Relies on tilesets_ being sorted by firstGid. With first GIDs 1 and 101, GID 40 stops at
        // the first and GID 150 reaches the second; containsGid then turns away numbers that the
        // chosen tileset does not hold.
        if (ts.firstGid > gid) break;
        found = &ts;
    }
    return found && found->containsGid(gid) ? found : nullptr;
}

const TileProperties* TMXMapInfo::propertiesForGid(uint32_t gid) const {
    gid &= kTileGidMask;
    const TMXTileset* ts = tilesetForGid(gid);
    if (!ts) return nullptr;
    // Properties are kept by the id inside the tileset: GID 105 in a tileset that starts at 101
    // looks up 4. Null can mean an unknown GID or a tile without properties.
    auto it = ts->tileProperties.find(gid - ts->firstGid);
    return it == ts->tileProperties.end() ? nullptr : &it->second;
}

// Reads one map; every fault becomes a TileMapError naming the file.
struct TMXParser {
    std::string path;  // the map's own file, for errors and relative names

    [[noreturn]] void fail(const std::string& why) const { throw TileMapError(path, why); }

    // A file named by the map, relative to `from`; it must stay inside the asset folders.
    std::string resolve(const std::string& rel, const std::string& from, const std::string& where) const {
        namespace fs = std::filesystem;
        // Worked out on the text alone, without touching the disk: '../tiles/a.png' named by
        // 'maps/one/level.tmx' becomes 'maps/tiles/a.png'. An absolute name is tested separately,
        // because joining it to a folder discards the folder.
        std::string p = (fs::path(from).parent_path() / rel).lexically_normal().generic_string();
        if (fs::path(rel).is_absolute() || !FileUtils::staysInside(p))
            fail(where + ": '" + rel + "' lies outside the asset folders");
        return p;
    }

    // pugixml reads any depth; our readers walk a map a few levels deep, so a
    // deeper document is no map of ours.
    void checkDepth(const pugi::xml_document& doc, const std::string& file) const {
        // Walks with a loop instead of recursion, so the check itself cannot exhaust the stack on
        // a deep document. depth belongs to n and starts at 0 for top-level nodes; text nodes
        // count like elements.
        int depth = 0;
        pugi::xml_node n = doc.first_child();
        while (n) {
            if (depth + 1 > kMaxTileMapDepth)
                fail("'" + file + "' nests elements " + std::to_string(depth + 1) + " levels deep, more than the " +
                     std::to_string(kMaxTileMapDepth) + " allowed");
            if (n.first_child()) {
                n = n.first_child();
                ++depth;
                continue;
            }
            // Climbs until a node has a next sibling. After the last node the climb passes the
            // document itself, n becomes null and the walk ends.
            while (n && !n.next_sibling()) {
                n = n.parent();
                --depth;
            }
            if (n) n = n.next_sibling();
        }
    }

    static bool parseInt(std::string_view s, long long& out) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
            s.remove_suffix(1);
        if (s.empty()) return false;
        // from_chars skips no blanks, hence the trimming above, and the end check refuses
        // leftovers: ' 12 ' gives 12, while '12px', '+5' and a number too large for long long give
        // false.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }

    int intAttr(const pugi::xml_node& n, const char* name, const std::string& where, bool required,
                int fallback = 0, bool positive = false) const {
        auto a = n.attribute(name);
        // The fallback stands in only for an absent attribute. One that is present but empty,
        // negative, not a number or above the int range fails the map.
        if (!a) {
            if (required) fail(where + " lacks the attribute '" + name + "'");
            return fallback;
        }
        long long v = 0;
        if (!parseInt(a.value(), v) || v < 0 || v > 0x7FFFFFFF || (positive && v == 0))
            fail(where + ": bad value '" + a.value() + "' for '" + name + "'");
        return int(v);
    }

    float floatAttr(const pugi::xml_node& n, const char* name, float fallback) const {
        auto a = n.attribute(name);
        return a ? a.as_float(fallback) : fallback;
    }

    static TileProperties readProperties(const pugi::xml_node& owner) {
        TileProperties props;
        for (auto p : owner.child("properties").children("property")) {
            // The value may be an attribute or, without one, the element's text. Of two properties
            // with the same name the later one stays.
            auto v = p.attribute("value");
            props[p.attribute("name").value()] = v ? v.value() : p.text().get();
        }
        return props;
    }

    void readTileset(const pugi::xml_node& n, TMXTileset& ts, const std::string& file) const {
        std::string where = "tileset '" + std::string(n.attribute("name").value()) + "'";
        // For an external tileset the message must name that file too, since fail() adds only the
        // map's path.
        if (file != path) where += " in '" + file + "'";
        ts.name = n.attribute("name").value();
        ts.tileSize = Size(float(intAttr(n, "tilewidth", where, true, 0, true)),
                           float(intAttr(n, "tileheight", where, true, 0, true)));
        ts.spacing = intAttr(n, "spacing", where, false);
        ts.margin = intAttr(n, "margin", where, false);
        ts.tileCount = intAttr(n, "tilecount", where, false);
        ts.columns = intAttr(n, "columns", where, false);
        if (auto off = n.child("tileoffset")) ts.tileOffset = Vec2(floatAttr(off, "x", 0), floatAttr(off, "y", 0));
        if (auto img = n.child("image")) {
            std::string src = img.attribute("source").value();
            if (src.empty()) fail(where + ": image without a source");
            // Relative to the file that names it (the map or the .tsx).
            ts.imagePath = resolve(src, file, where);
            ts.imageSize = Size(float(intAttr(img, "width", where, false)), float(intAttr(img, "height", where, false)));
            // Works out the columns when the file gives none. The last column has no spacing after
            // it, so one spacing is added back: width 136, margin 1, spacing 2 and tile width 32
            // give (136 - 2 + 2) / 34 = 4. At least one column is kept for an image narrower than
            // a tile.
            if (ts.columns == 0 && ts.imageSize.width > 0) {
                float step = ts.tileSize.width + ts.spacing;
                ts.columns = std::max(1, int((ts.imageSize.width - 2 * ts.margin + ts.spacing) / step));
            }
        }
        for (auto t : n.children("tile")) {
            long long id = 0;
            if (!parseInt(t.attribute("id").value(), id) || id < 0) fail(where + ": tile with a bad id");
            auto props = readProperties(t);
            if (!props.empty()) ts.tileProperties[uint32_t(id)] = std::move(props);
        }
    }

    void readExternalTileset(const std::string& source, TMXTileset& ts) const {
        // The name is relative to the map, but an image named inside the tileset file is relative
        // to that file, so file is passed on to readTileset. firstGid is not touched here, as it
        // comes from the map's own tileset element.
        std::string file = resolve(source, path, "a tileset");
        // Without a current engine there is nothing to read files with, so only maps with embedded
        // tilesets can be parsed then.
        auto text = Engine::hasCurrent() ? engine().files().readText(file) : std::nullopt;
        if (!text) fail("tileset file '" + file + "' not found");
        pugi::xml_document doc;
        auto res = doc.load_buffer(text->data(), text->size());
        if (!res) fail("tileset file '" + file + "': XML error at offset " + std::to_string(res.offset) + ": " +
                       res.description());
        checkDepth(doc, file);
        auto root = doc.child("tileset");
        if (!root) fail("tileset file '" + file + "' holds no tileset");
        readTileset(root, ts, file);
    }

    static int base64Value(char c) {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    }

    std::vector<uint8_t> decodeBase64(std::string_view text, const std::string& where) const {
        std::vector<uint8_t> bytes;
        bytes.reserve(text.size() / 4 * 3);
        // acc collects six bits per character and gives up a byte once it has eight, so it never
        // holds more than 12. For 'TWFu' the values 19, 22, 5 and 46 give the bytes 77, 97 and
        // 110, with 4, 2 and 0 bits left over after each.
        uint32_t acc = 0;
        int bits = 0;
        bool ended = false;
        for (char c : text) {
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
            // After the first '=' only blanks and more '=' may follow. Fewer than eight bits left
            // at the end are dropped as padding.
            if (c == '=') { ended = true; continue; }
            int v = base64Value(c);
            if (v < 0 || ended) fail(where + ": bad base64 data");
            acc = (acc << 6) | uint32_t(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(uint8_t(acc >> bits));
                acc &= (1u << bits) - 1;
            }
        }
        return bytes;
    }

    // Little-endian 32-bit tile numbers.
    std::vector<uint32_t> tilesFromBytes(const std::vector<uint8_t>& bytes, const std::string& where) const {
        if (bytes.size() % 4 != 0) fail(where + ": base64 data is not a whole number of tiles");
        std::vector<uint32_t> out(bytes.size() / 4);
        // Put together byte by byte, so the result is the same on any machine: 05 01 00 00 gives
        // 261.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
                     uint32_t(bytes[4 * i + 3]) << 24;
        return out;
    }

    // Compressed layer data must inflate to exactly the layer's tiles; the
    // output never grows past one byte more than that, whatever the input
    // claims, so a small file cannot make the reader take a lot of memory.
    std::vector<uint8_t> decompress(const std::vector<uint8_t>& in, const std::string& compression, size_t want,
                                    const std::string& where, const std::string& tiles) const {
        // The spare byte tells data that is too long from data that fits: 4 x 4 tiles want 64
        // bytes and the cap is 65. It also leaves room for a stream of exactly 64 bytes to be read
        // on to its end mark, which the loop would otherwise stop short of.
        const size_t cap = want + 1;
        const size_t chunk = 64 * 1024;
        std::vector<uint8_t> out;
        auto tooMuch = [&] {
            fail(where + ": " + compression + " data inflates to more than the " + std::to_string(want) +
                 " bytes of " + tiles + " tiles");
        };
        auto tooLittle = [&] {
            fail(where + ": " + compression + " data inflates to " + std::to_string(out.size()) + " bytes, " + tiles +
                 " tiles need " + std::to_string(want));
        };
        // zlib counts its input in a uInt, and the cast below would cut a larger size short.
        if (in.size() > UINT_MAX) fail(where + " is too large");
        if (compression == "zlib" || compression == "gzip") {
            z_stream z{};
            // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of
            // its own.
            if (inflateInit2(&z, compression == "gzip" ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
                fail(where + ": cannot start inflating " + compression + " data");
            z.next_in = const_cast<Bytef*>(in.data());
            z.avail_in = uInt(in.size());
            int rc = Z_OK;
            std::string corrupt;
            while (out.size() < cap) {
                size_t have = out.size();
                // Grows by one chunk at most, lets inflate write behind the bytes already there,
                // then trims the unused rest, so out.size() is always the number of bytes really
                // produced.
                out.resize(std::min(cap, have + chunk));
                z.next_out = out.data() + have;
                z.avail_out = uInt(out.size() - have);
                rc = inflate(&z, Z_NO_FLUSH);
                out.resize(out.size() - z.avail_out);
                // Z_BUF_ERROR with no input left means the data ran out, not that it is corrupt;
                // it is reported below as a stream that was cut off.
                if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_in == 0)) break;
                if (rc != Z_OK && rc != Z_BUF_ERROR) {
                    corrupt = z.msg ? z.msg : "not " + compression + " data";
                    break;
                }
            }
            size_t left = z.avail_in;
            // fail() throws, so the stream is freed before the checks, and the faults met in the
            // loop are only noted until here.
            inflateEnd(&z);
            if (!corrupt.empty()) fail(where + ": " + compression + " data is corrupt (" + corrupt + ")");
            // Tested before the end of the stream: output stopped at the cap may not have reached
            // its end either, and would be reported as cut off.
            if (out.size() > want) tooMuch();
            if (rc != Z_STREAM_END) fail(where + ": " + compression + " data ends before its stream does");
            if (left != 0) fail(where + ": bytes follow the end of the " + compression + " stream");
        } else if (compression == "zstd") {
            // Here the owner frees the stream when fail() throws, so the loop can report faults
            // directly.
            std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream*)> z(ZSTD_createDStream(), ZSTD_freeDStream);
            if (!z || ZSTD_isError(ZSTD_initDStream(z.get()))) fail(where + ": cannot start reading zstd data");
            ZSTD_inBuffer src{in.data(), in.size(), 0};
            size_t rc = 1;  // 0 once a frame is complete
            // Goes on until the input is used up and the last frame is complete, so several frames
            // in a row are joined. rc starts at 1 so that empty input enters the loop and is found
            // to be incomplete.
            while (src.pos < src.size || rc != 0) {
                size_t have = out.size();
                if (have >= cap) break;
                out.resize(std::min(cap, have + chunk));
                ZSTD_outBuffer dst{out.data(), out.size(), have};
                size_t before = src.pos;
                rc = ZSTD_decompressStream(z.get(), &dst, &src);
                out.resize(dst.pos);
                if (ZSTD_isError(rc)) fail(where + ": zstd data is corrupt (" + ZSTD_getErrorName(rc) + ")");
                // No input taken and no output given while a frame is open means that the data ran
                // out.
                if (rc != 0 && src.pos == src.size && dst.pos == have && before == src.pos)
                    fail(where + ": zstd data ends before its frame does");
            }
            if (out.size() > want) tooMuch();
        } else {
            fail(where + ": unknown layer data compression '" + compression + "'");
        }
        if (out.size() != want) tooLittle();
        return out;
    }

    std::vector<uint32_t> decodeCsv(std::string_view text, const std::string& where) const {
        std::vector<uint32_t> out;
        size_t start = 0;
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                       : comma - start);
            long long v = 0;
            bool blank = item.find_first_not_of(" \t\r\n") == std::string_view::npos;
            // Only blanks after the last comma are let through: '7,8,' gives 7 and 8. An empty
            // item between commas, or text with no number at all, goes on to parseInt and fails.
            if (blank && comma == std::string_view::npos && !out.empty()) break;  // a trailing comma
            if (!parseInt(item, v) || v < 0 || v > 0xFFFFFFFFll)
                fail(where + ": bad tile number '" + std::string(item.substr(0, 20)) + "'");
            out.push_back(uint32_t(v));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return out;
    }

    void readLayer(const pugi::xml_node& n, TMXMapInfo& map) const {
        TMXLayerInfo l;
        l.name = n.attribute("name").value();
        std::string where = "layer '" + l.name + "'";
        // A layer that states no size of its own takes the map's.
        l.width = intAttr(n, "width", where, false, int(map.mapSize_.width));
        l.height = intAttr(n, "height", where, false, int(map.mapSize_.height));
        l.visible = n.attribute("visible").as_int(1) != 0;
        l.opacity = std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f);
        l.offset = Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
        l.properties = readProperties(n);
        auto data = n.child("data");
        if (!data) fail(where + " has no data");
        if (data.child("chunk")) fail(where + ": chunked (infinite) layer data is not supported");
        std::string compression = data.attribute("compression").value();
        std::string encoding = data.attribute("encoding").value();
        if (!compression.empty() && encoding != "base64")
            fail(where + ": " + compression + "-compressed layer data must be base64 text");
        std::vector<uint32_t> raw;
        if (encoding == "csv") {
            raw = decodeCsv(data.text().get(), where);
        } else if (encoding == "base64") {
            std::vector<uint8_t> bytes = decodeBase64(data.text().get(), where);
            if (!compression.empty()) {
                size_t tiles = size_t(l.width) * size_t(l.height);
                // Keeps tiles * 4, and the one byte that decompress adds to it, from wrapping
                // around.
                if (tiles > SIZE_MAX / 8) fail(where + " is too large");
                bytes = decompress(bytes, compression, tiles * 4, where,
                                   std::to_string(l.width) + " x " + std::to_string(l.height));
            }
            raw = tilesFromBytes(bytes, where);
        } else if (encoding.empty()) {
            for (auto t : data.children("tile")) {
                long long v = 0;
                auto a = t.attribute("gid");
                // A tile element without a gid is an empty cell.
                if (!a) v = 0;
                else if (!parseInt(a.value(), v) || v < 0 || v > 0xFFFFFFFFll)
                    fail(where + ": bad tile number '" + std::string(a.value()) + "'");
                raw.push_back(uint32_t(v));
            }
        } else {
            fail(where + ": unknown data encoding '" + encoding + "'");
        }
        size_t want = size_t(l.width) * size_t(l.height);
        // Data that was not compressed has its length checked only here; the loop below relies on
        // it to index raw.
        if (raw.size() != want)
            fail(where + " holds " + std::to_string(raw.size()) + " tiles, expected " + std::to_string(l.width) +
                 " x " + std::to_string(l.height));
        l.gids.resize(want);
        l.flips.resize(want);
        for (size_t i = 0; i < want; ++i) {
            // The high bits of a tile number are flip flags, so the number is split: gids gets the
            // plain GID that rectForGid needs, and the shift moves the top four bits into a byte,
            // bit 31 becoming bit 3. GID 0 is an empty cell and needs no tileset.
            uint32_t gid = raw[i] & kTileGidMask;
            if (gid != 0 && !map.tilesetForGid(gid))
                fail(where + " uses GID " + std::to_string(gid) + ", which no tileset holds");
            l.gids[i] = gid;
            l.flips[i] = uint8_t((raw[i] & kTileFlagsMask) >> 28);
        }
        map.layers_.push_back(std::move(l));
    }

    std::shared_ptr<TMXMapInfo> read(const std::string& xml) const {
        pugi::xml_document doc;
        auto res = doc.load_buffer(xml.data(), xml.size());
        if (!res) fail("XML error at offset " + std::to_string(res.offset) + ": " + res.description());
        checkDepth(doc, path);
        auto root = doc.document_element();
        if (std::string(root.name()) != "map")
            fail("not a TMX map (the root element is '" + std::string(root.name()) + "')");
        std::string orientation = root.attribute("orientation").value();
        // A map that names no orientation is taken as orthogonal.
        if (!orientation.empty() && orientation != "orthogonal")
            fail("orientation '" + orientation + "' is not supported (only orthogonal maps)");
        if (root.attribute("infinite").as_int(0) != 0) fail("infinite maps are not supported");

        auto map = std::make_shared<TMXMapInfo>();
        map->path_ = path;
        map->mapSize_ = Size(float(intAttr(root, "width", "the map", true, 0, true)),
                             float(intAttr(root, "height", "the map", true, 0, true)));
        map->tileSize_ = Size(float(intAttr(root, "tilewidth", "the map", true, 0, true)),
                              float(intAttr(root, "tileheight", "the map", true, 0, true)));
        map->properties_ = readProperties(root);

        for (auto n : root.children("tileset")) {
            TMXTileset ts;
            ts.firstGid = uint32_t(intAttr(n, "firstgid", "a tileset", true, 0, true));
            if (auto src = n.attribute("source")) readExternalTileset(src.value(), ts);
            else readTileset(n, ts, path);
            map->tilesets_.push_back(std::move(ts));
        }
        // Has to happen before the first layer is read, because readLayer looks up every GID with
        // tilesetForGid. The sort is stable, so of two tilesets with the same first GID the later
        // one in the file is the one found.
        std::stable_sort(map->tilesets_.begin(), map->tilesets_.end(),
                         [](const TMXTileset& a, const TMXTileset& b) { return a.firstGid < b.firstGid; });
        for (auto n : root.children("layer")) readLayer(n, *map);
        return map;
    }
};

std::shared_ptr<const TMXMapInfo> TMXMapInfo::parse(const std::string& xml, const std::string& path) {
    // The path is not opened here; it serves error messages and is the base for the names inside
    // the map. Faults are thrown, so the result is not null.
    return TMXParser{path}.read(xml);
}

std::shared_ptr<const TMXMapInfo> TMXMapInfo::loadFile(const std::string& path) {
    // Unlike parse, this always needs a current engine to read through.
    auto text = engine().files().readText(path);
    if (!text) throw TileMapError(path, "file not found");
    return parse(*text, path);
}

// --- nodes -------------------------------------------------------------------------

std::shared_ptr<TMXLayer> TMXLayer::create(const TMXMapInfoPtr& map, size_t layerIndex) {
    auto l = makeNode<TMXLayer>();
    l->map_ = map;
    l->index_ = layerIndex;
    // Name and visibility are copied to the node, where they can be changed later. The layer's
    // opacity and offset stay in the map info, and draw() adds them in.
    l->setName(l->info().name);
    l->setVisible(l->info().visible);
    l->setContentSize(map->pixelSize());
    // One slot per tileset, null where there is no image, so that positions match those in
    // tilesets().
    for (auto& ts : map->tilesets())
        l->textures_.push_back(ts.imagePath.empty() ? nullptr : director().getTextureCache().addImage(ts.imagePath));
    return l;
}

void TMXLayer::draw(Renderer& r, const Affine& toWorld) {
    const TMXLayerInfo& l = info();
    // The node's opacity is scaled by the layer's own: 255 at 0.5 is 127.5 and rounds to 128. A
    // layer that comes out as 0 is skipped whole.
    uint8_t alpha = uint8_t(std::lround(getDisplayedOpacity() * l.opacity));
    if (alpha == 0) return;
    Color3B c = getDisplayedColor();
    Color4B tint(c.r, c.g, c.b, alpha);
    bool grey = isGreyInTree();
    const auto& sets = map_->tilesets();
    float tw = map_->tileSize().width, th = map_->tileSize().height;
    for (int row = 0; row < l.height; ++row) {
        for (int col = 0; col < l.width; ++col) {
            uint32_t gid = l.gidAt(col, row);
            if (gid == 0) continue;
            const TMXTileset* ts = map_->tilesetForGid(gid);
            if (!ts) continue;
            // The tileset's position in the array is also the index of its texture.
            const TexturePtr& tex = textures_[size_t(ts - sets.data())];
            if (!tex) continue;
            // A tile taller than the grid stands on its cell's bottom edge.
            float x0 = col * tw + ts->tileOffset.x + l.offset.x;
            // Rows count downwards in the file but y grows upwards here: with 10 rows of height
            // 32, row 0 lies at y = 288 and row 9 at 0. The file's offsets also point down, so
            // they are subtracted.
            float y0 = (l.height - 1 - row) * th - ts->tileOffset.y - l.offset.y;
            float w = ts->tileSize.width, h = ts->tileSize.height;
            // Texture corners in quad order (bottom-left, bottom-right, top-right,
            // top-left) as unit points with y down; the flips move them.
            int ux[4] = {0, 1, 1, 0}, uy[4] = {1, 1, 0, 0};
            uint32_t f = l.flipsAt(col, row);
            for (int i = 0; i < 4; ++i) {
                // The diagonal flip must come first, as the others work on its result. Alone it
                // takes the bottom-left corner (0, 1) to (1, 0), the top right; with the
                // horizontal flip added it ends at (0, 0), the top left, which is a quarter turn
                // clockwise.
                if (f & kTileFlippedDiagonally) std::swap(ux[i], uy[i]);
                if (f & kTileFlippedHorizontally) ux[i] = 1 - ux[i];
                if (f & kTileFlippedVertically) uy[i] = 1 - uy[i];
            }
            Quad q;
            // The unit points have y down, so 1 - uy turns them back to y up.
            for (int i = 0; i < 4; ++i)
                q.corners[i] = toWorld.apply({x0 + ux[i] * w, y0 + (1 - uy[i]) * h});
            r.drawTexture(tex, ts->rectForGid(gid), q, tint, BlendFunc::alphaNonPremultiplied(), grey);
        }
    }
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string& path) {
    return createWithInfo(TMXMapInfo::loadFile(path));
}

std::shared_ptr<TMXTiledMap> TMXTiledMap::createWithInfo(const TMXMapInfoPtr& info) {
    auto m = makeNode<TMXTiledMap>();
    m->info_ = info;
    m->setContentSize(info->pixelSize());
    for (size_t i = 0; i < info->layers().size(); ++i) {
        auto l = TMXLayer::create(info, i);
        // The same pointer goes into layers_, for lookup by name, and into the node tree, with the
        // layer's place in the file as its order.
        m->layers_.push_back(l);
        m->addChild(l, int(i));
    }
    return m;
}

std::shared_ptr<TMXLayer> TMXTiledMap::getLayer(const std::string& name) const {
    // The first layer of that name wins, and an unknown name gives null.
    for (auto& l : layers_)
        if (l->getLayerName() == name) return l;
    return nullptr;
}

}  // namespace eng
