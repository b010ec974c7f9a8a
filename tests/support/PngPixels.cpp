/*
 * Decodes a PNG into RGBA bytes in three stages: readPng() walks the chunks for the header and
 * compressed data, inflateAll() unpacks that data, and a row loop undoes the filters. Each failure
 * returns through fail(), which builds a fresh result holding just the error text, so a caller
 * never gets half a picture.
 */
#include "PngPixels.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// PNG stores numbers with the high byte first: bytes 0, 0, 1, 44 give 256 + 44 = 300.
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

PngPixels fail(const std::filesystem::path& f, const std::string& why) {
    PngPixels p;
    p.error = f.string() + ": " + why;
    return p;
}

// The size out arrives with is a first guess; it grows when full and is cut to the true length at
// the end. Truncated input makes inflate return something other than Z_OK, which ends the loop,
// and only Z_STREAM_END counts as success.
bool inflateAll(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    int rc = Z_OK;
    size_t done = 0;
    while (rc == Z_OK) {
        if (done == out.size()) out.resize(out.size() * 2 + 4096);
        z.next_out = out.data() + done;
        z.avail_out = uInt(out.size() - done);
        rc = inflate(&z, Z_NO_FLUSH);
        done = out.size() - z.avail_out;
    }
    inflateEnd(&z);
    out.resize(done);
    return rc == Z_STREAM_END;
}

}  // namespace

PngPixels readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file, "cannot be read");
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin())) return fail(file, "not a PNG picture");
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> idat;
    // A chunk is a 4-byte length, a 4-byte kind, the body and a 4-byte checksum, hence 12 bytes
    // beyond the body.
    for (size_t pos = 8; pos + 12 <= b.size();) {
        uint32_t len = be32(&b[pos]);
        if (pos + 12 + len > b.size()) return fail(file, "a chunk runs past the end");
        const uint8_t* kind = &b[pos + 4];
        const uint8_t* body = &b[pos + 8];
        if (std::equal(kind, kind + 4, "IHDR")) {
            w = int(be32(body));
            h = int(be32(body + 4));
            int depth = body[8], type = body[9], interlace = body[12];
            if (depth != 8 || (type != 2 && type != 6) || interlace != 0)
                return fail(file, "only 8-bit RGB or RGBA pictures without interlace are read");
            channels = type == 6 ? 4 : 3;
        } else if (std::equal(kind, kind + 4, "IDAT")) {
            // One compressed stream may be split over several IDAT chunks, so they are joined
            // before unpacking.
            idat.insert(idat.end(), body, body + len);
        } else if (std::equal(kind, kind + 4, "IEND")) {
            break;
        }
        pos += 12 + len;
    }
    if (w <= 0 || h <= 0) return fail(file, "no picture header");
    size_t stride = size_t(w) * channels;
    // Each row carries one filter byte ahead of its pixels: a 3 by 2 RGB picture has a stride of 9
    // and unpacks to (9 + 1) * 2 = 20 bytes.
    std::vector<uint8_t> raw((stride + 1) * h);
    if (!inflateAll(idat, raw) || raw.size() != (stride + 1) * h) return fail(file, "the picture data is broken");
    PngPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(size_t(w) * h * 4);
    // The row above the first counts as zeros, which the filters that look upwards rely on.
    std::vector<uint8_t> prev(stride, 0), line(stride);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * (stride + 1)];
        int filter = row[0];
        for (size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel one pixel back, already decoded, so it is
            // read from line and not from row.
            int a = i >= size_t(channels) ? line[i - channels] : 0;
            int up = prev[i];
            int c = i >= size_t(channels) ? prev[i - channels] : 0;
            int v = row[1 + i];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += up; break;
                case 3: v += (a + up) / 2; break;
                // Paeth picks the neighbour nearest to a + up - c, with ties going to a, then up.
                // For a = 10, up = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0,
                // and c is added.
                case 4: {
                    int pp = a + up - c, pa = std::abs(pp - a), pb = std::abs(pp - up), pc = std::abs(pp - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? up : c);
                    break;
                }
                default: return fail(file, "unknown row filter");
            }
            // Filter sums wrap at 256: 200 + 100 is stored as 44.
            line[i] = uint8_t(v);
        }
        for (int x = 0; x < w; ++x) {
            uint8_t* out = &p.rgba[(size_t(y) * w + x) * 4];
            for (int k = 0; k < channels; ++k) out[k] = line[size_t(x) * channels + k];
            if (channels == 3) out[3] = 255;
        }
        // The decoded row becomes the row above; the old one is overwritten in full next time.
        prev.swap(line);
    }
    return p;
}
