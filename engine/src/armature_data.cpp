// Reading armature exports, and the cache that holds them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/armature.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/resource_thread.hpp"

namespace eng {

namespace {

constexpr const char* kLoaderType = "armature";
constexpr int kMaxFrames = 100000;

// Thrown inside the reader; the field path comes first.
struct Refused {
    std::string what;
};
// An empty field means the document as a whole, and the message then stands without a prefix.
// Refused is not a std::exception, so parseArmatureExport() catches it on its own.
[[noreturn]] void refuse(const std::string& field, const std::string& what) {
    throw Refused{field.empty() ? what : field + ": " + what};
}

// With item() this builds the paths seen in messages, such as "bones[2].x"; list positions count
// from 0.
std::string join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }
std::string item(const std::string& at, size_t i) { return at + "[" + std::to_string(i) + "]"; }

// Prints 3.0 as "3" and 2.5 as "2.5". The 1e15 bound keeps the cast inside int64_t.
std::string shortNumber(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
    return strfmt("%g", v);
}

// Null means the key is absent. A key written with a JSON null is present, so the typed readers
// refuse it and do not fall back to their default. The pointer leads into obj and lives no longer
// than it.
const Json* member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Returns its argument, so the check can be wrapped round a value where it is used.
const Json& object(const Json& v, const std::string& at) {
    if (!v.is_object()) refuse(at, std::string("must be an object, not ") + v.type_name());
    return v;
}

const Json& array(const Json& v, const std::string& at) {
    if (!v.is_array()) refuse(at, std::string("must be a list, not ") + v.type_name());
    return v;
}

double number(const Json& v, const std::string& at) {
    if (!v.is_number()) refuse(at, std::string("must be a number, not ") + v.type_name());
    double d = v.get<double>();
    if (!std::isfinite(d)) refuse(at, "must be a finite number");
    return d;
}

// The field readers below take the object's path and the key apart and join
// them only for a message: reading must not build a text per field.
double number(const Json& obj, const std::string& at, const char* key, double def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (v->is_number_float() || v->is_number_integer() || v->is_number_unsigned()) {
        double d = v->get<double>();
        if (std::isfinite(d)) return d;
    }
    return number(*v, join(at, key));  // refuses, naming the field
}

// Goes by value, not spelling: 3.0 passes as 3, 2.5 is refused. The 1e9 bound keeps the cast
// inside int.
int whole(const Json& v, const std::string& at) {
    double d = number(v, at);
    if (d != std::floor(d) || std::fabs(d) > 1e9) refuse(at, shortNumber(d) + " is not a whole number");
    return int(d);
}

int whole(const Json& obj, const std::string& at, const char* key, int def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (v->is_number_integer()) {
        int64_t n = v->get<int64_t>();
        if (n >= -1000000000 && n <= 1000000000) return int(n);
    }
    return whole(*v, join(at, key));
}

// Presence is checked first, so the 0 passed on as a default can never stand in for a missing
// field.
int requiredWhole(const Json& obj, const std::string& at, const char* key) {
    if (!member(obj, key)) refuse(join(at, key), "is missing");
    return whole(obj, at, key, 0);
}

std::string text(const Json& v, const std::string& at) {
    if (!v.is_string()) refuse(at, std::string("must be a text, not ") + v.type_name());
    return v.get<std::string>();
}

std::string text(const Json& obj, const std::string& at, const char* key, const std::string& def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    return text(*v, join(at, key));
}

// Nothing is converted: 0, 1 or the text "true" are refused.
bool flag(const Json& obj, const std::string& at, const char* key, bool def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (!v->is_boolean()) refuse(join(at, key), std::string("must be true or false, not ") + v->type_name());
    return v->get<bool>();
}

// Both ends are allowed values.
void inRange(int v, int lo, int hi, const std::string& at, const char* key) {
    if (v < lo || v > hi)
        refuse(join(at, key), std::to_string(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

// A path below the folder it is read in: relative, with no "..", "." or empty parts.
bool confined(std::string_view p) {
    // Backslashes and colons are refused anywhere in the path, which covers Windows separators and
    // drive prefixes such as "C:".
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos || p.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash: in "a/" the second part
    // starts at 2, the size, and is refused, while "a/b.png" passes.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The deepest nesting of lists and objects, found before the parser sees the text.
void checkDepth(std::string_view s) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets inside names are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Raised before it is compared, so exactly kArmatureMaxDepth levels pass and one more
            // is refused.
            if (++depth > kArmatureMaxDepth)
                refuse("", "nests deeper than " + std::to_string(kArmatureMaxDepth) + " levels (level " +
                               std::to_string(depth) + " at byte " + std::to_string(i) + ")");
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets can take this below 0; the parser refuses such text
            // afterwards.
            --depth;
        }
    }
}

// Opacity stays on the 0..255 scale here; the node divides by 255 when it computes the pose.
float opacityOf(const Json& obj, const std::string& at, float def) {
    if (!member(obj, "opacity")) return def;
    double o = number(obj, at, "opacity", def);
    if (o < 0 || o > 255) refuse(join(at, "opacity"), shortNumber(o) + " is outside 0..255");
    return float(o);
}

// A missing key keeps def, an empty text gives -1 (nothing drawn), and a name gives its index in
// the image list. An unknown name is refused, so an index returned from the map fits d.images.
int displayOf(const Json& obj, const std::string& at, int def, const std::unordered_map<std::string, int>& images) {
    if (!member(obj, "display")) return def;
    std::string name = text(obj, at, "display", "");
    if (name.empty()) return -1;
    auto it = images.find(name);
    if (it == images.end()) refuse(join(at, "display"), "no image \"" + name + "\"");
    return it->second;
}

// The pose fields a bone or key frame gives, over `base`.
BonePose poseOf(const Json& obj, const std::string& at, const BonePose& base,
                const std::unordered_map<std::string, int>& images) {
    // Fields left out come from base: the defaults for a bone's setup pose, the previous key's
    // pose for a key frame.
    BonePose p;
    p.x = float(number(obj, at, "x", base.x));
    p.y = float(number(obj, at, "y", base.y));
    p.rotation = float(number(obj, at, "rotation", base.rotation));
    p.scaleX = float(number(obj, at, "scaleX", base.scaleX));
    p.scaleY = float(number(obj, at, "scaleY", base.scaleY));
    p.opacity = opacityOf(obj, at, base.opacity);
    p.z = whole(obj, at, "z", base.z);
    p.display = displayOf(obj, at, base.display, images);
    return p;
}

// Has to give the same matrix as boneLocal() on the node's side, because the setup box comes from
// here and the drawing from there. Turn and scale are left out when they would change nothing.
Affine localTransform(const BonePose& p) {
    Affine t = Affine::translate(p.x, p.y);
    if (p.rotation != 0) t = t * Affine::rotateCW(p.rotation);
    if (p.scaleX != 1 || p.scaleY != 1) t = t * Affine::scale(p.scaleX, p.scaleY);
    return t;
}

// Encloses the images shown in the setup pose, in the armature's own space. Opacity is not looked
// at, so a fully transparent image still counts; with no image shown the result is a default Rect.
Rect setupBoxOf(const ArmatureData& d) {
    std::vector<Affine> world(d.bones.size());
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const ArmatureBone& b = d.bones[i];
        // Reads the parent's matrix from this same run, which works because readBones() puts
        // parents at lower indices.
        world[i] = b.parent >= 0 ? world[size_t(b.parent)] * localTransform(b.setup) : localTransform(b.setup);
        if (b.setup.display < 0) continue;
        const ArmatureImage& im = d.images[size_t(b.setup.display)];
        float w = im.rect.size.width, h = im.rect.size.height;
        Vec2 corners[4] = {{-im.pivot.x, im.pivot.y - h}, {w - im.pivot.x, im.pivot.y - h},
                           {w - im.pivot.x, im.pivot.y}, {-im.pivot.x, im.pivot.y}};
        for (Vec2 c : corners) {
            Vec2 p = world[i].apply(c);
            // The first corner starts the box. Growing it from 0 would pull the origin in: an
            // image spanning x 50..90 would give a box reaching back to 0.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

// The list may be missing, and then no bone can name an image. byName is the table displayOf()
// looks names up in.
void readImages(const Json& root, ArmatureData& d, std::unordered_map<std::string, int>& byName) {
    const Json* images = member(root, "images");
    if (!images) return;
    object(*images, "images");
    for (auto it = images->begin(); it != images->end(); ++it) {
        std::string at = "images." + it.key();
        const Json& im = object(it.value(), at);
        ArmatureImage out;
        out.name = it.key();
        if (out.name.empty()) refuse("images", "an image without a name");
        int sheet = requiredWhole(im, at, "sheet");
        // Tested ahead of the range, which would otherwise read 1..0 in the message.
        if (d.sheets.empty()) refuse(join(at, "sheet"), "the export lists no sheets");
        inRange(sheet, 1, int(d.sheets.size()), at, "sheet");
        // Sheets count from 1 in the export and from 0 in d.sheets, so sheet 1 becomes 0. The same
        // index later picks the texture.
        out.sheet = sheet - 1;
        const Json* rect = member(im, "rect");
        if (!rect) refuse(join(at, "rect"), "is missing");
        if (!array(*rect, join(at, "rect")).is_array() || rect->size() != 4)
            refuse(join(at, "rect"), "must hold x, y, width and height");
        int v[4];
        for (size_t k = 0; k < 4; ++k) v[k] = whole((*rect)[k], item(join(at, "rect"), k));
        // Only the left and top edges can be checked here; the right and bottom ones wait for
        // finish(), where the sheet's size is known.
        if (v[0] < 0 || v[1] < 0) refuse(join(at, "rect"), "starts left of or above the sheet");
        if (v[2] <= 0 || v[3] <= 0) refuse(join(at, "rect"), "width and height must be above 0");
        out.rect = Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
        // Without a pivot of its own an image turns about its centre: 40 x 20 gives (20, 10). A
        // given pivot may lie outside the image, as its range is not checked.
        out.pivot = Vec2(float(v[2]) / 2, float(v[3]) / 2);
        if (const Json* pivot = member(im, "pivot")) {
            if (!array(*pivot, join(at, "pivot")).is_array() || pivot->size() != 2)
                refuse(join(at, "pivot"), "must hold x and y");
            out.pivot = Vec2(float(number((*pivot)[0], item(join(at, "pivot"), 0))),
                             float(number((*pivot)[1], item(join(at, "pivot"), 1))));
        }
        // Taken before push_back, while the size is still the index the new image will get.
        byName[out.name] = int(d.images.size());
        d.images.push_back(std::move(out));
    }
}

// A parent is looked up only among bones already read, so its index is always below the child's.
// That rules out cycles and a bone being its own parent, and lets setupBoxOf() and computePose()
// work in one forward run.
void readBones(const Json& root, ArmatureData& d, const std::unordered_map<std::string, int>& images) {
    const Json* bones = member(root, "bones");
    if (!bones) refuse("bones", "is missing");
    array(*bones, "bones");
    std::unordered_map<std::string, int> byName;
    for (size_t i = 0; i < bones->size(); ++i) {
        std::string at = item("bones", i);
        const Json& b = object((*bones)[i], at);
        ArmatureBone out;
        const Json* name = member(b, "name");
        if (!name) refuse(join(at, "name"), "is missing");
        out.name = text(b, at, "name", "");
        if (out.name.empty()) refuse(join(at, "name"), "is empty");
        // Parents, tracks and events refer to bones by name, so a name must lead to one bone.
        if (byName.count(out.name)) refuse(join(at, "name"), "a second bone \"" + out.name + "\"");
        std::string parent = text(b, at, "parent", "");
        if (!parent.empty()) {
            auto it = byName.find(parent);
            if (it == byName.end()) refuse(join(at, "parent"), "no bone \"" + parent + "\" listed before it");
            out.parent = it->second;
        }
        out.setup = poseOf(b, at, BonePose{}, images);
        byName[out.name] = int(d.bones.size());
        d.bones.push_back(std::move(out));
    }
}

// Needs d.bones complete: tracks and events are matched to bones by name, and trackOfBone gets one
// slot per bone.
void readAnimation(const Json& a, const std::string& at, ArmatureData& d,
                   const std::unordered_map<std::string, int>& images, ArmatureAnimation& out) {
    const Json* name = member(a, "name");
    if (!name) refuse(join(at, "name"), "is missing");
    out.name = text(a, at, "name", "");
    if (out.name.empty()) refuse(join(at, "name"), "is empty");
    out.frames = requiredWhole(a, at, "frames");
    // At least one frame is required, since the node takes frames - 1 as the last frame and clamps
    // to 0..frames - 1.
    inRange(out.frames, 1, kMaxFrames, at, "frames");
    out.loop = flag(a, at, "loop", false);
    const int last = out.frames - 1;
    // The value -1 marks a bone without a track; computePose() then uses its setup pose.
    out.trackOfBone.assign(d.bones.size(), -1);
    if (const Json* tracks = member(a, "tracks")) {
        std::string tat = join(at, "tracks");
        object(*tracks, tat);
        for (auto it = tracks->begin(); it != tracks->end(); ++it) {
            std::string kat = join(tat, it.key());
            int bone = d.boneIndex(it.key());
            if (bone < 0) refuse(kat, "no bone \"" + it.key() + "\"");
            const Json& keys = array(it.value(), kat);
            ArmatureTrack track;
            track.bone = bone;
            // Each key builds on the one before it, the first on the setup pose. With x 5 in the
            // setup and x 10 in the first key, a second key without x stays at 10 and does not
            // return to 5.
            BonePose carried = d.bones[size_t(bone)].setup;
            for (size_t k = 0; k < keys.size(); ++k) {
                std::string fat = item(kat, k);
                const Json& key = object(keys[k], fat);
                ArmatureKeyFrame kf;
                kf.frame = requiredWhole(key, fat, "frame");
                inRange(kf.frame, 0, last, fat, "frame");
                // Frames must rise strictly: sample() searches the keys in order and divides by
                // the gap between two neighbours.
                if (!track.keys.empty() && kf.frame <= track.keys.back().frame)
                    refuse(join(fat, "frame"), std::to_string(kf.frame) + " does not come after frame " +
                                                   std::to_string(track.keys.back().frame));
                kf.tween = flag(key, fat, "tween", true);
                kf.pose = poseOf(key, fat, carried, images);
                carried = kf.pose;
                track.keys.push_back(std::move(kf));
            }
            if (track.keys.empty()) continue;  // nothing to animate: the setup pose stands
            // The index is stored before the track is added, so it names the slot the track is
            // about to take.
            out.trackOfBone[size_t(bone)] = int(out.tracks.size());
            out.tracks.push_back(std::move(track));
        }
    }
    if (const Json* events = member(a, "events")) {
        std::string eat = join(at, "events");
        array(*events, eat);
        for (size_t k = 0; k < events->size(); ++k) {
            std::string fat = item(eat, k);
            const Json& e = object((*events)[k], fat);
            ArmatureEvent ev;
            ev.frame = requiredWhole(e, fat, "frame");
            inRange(ev.frame, 0, last, fat, "frame");
            const Json* en = member(e, "name");
            if (!en) refuse(join(fat, "name"), "is missing");
            ev.name = text(e, fat, "name", "");
            if (ev.name.empty()) refuse(join(fat, "name"), "is empty");
            ev.bone = text(e, fat, "bone", "");
            // An event may go without a bone, but a bone it names must exist.
            if (!ev.bone.empty() && d.boneIndex(ev.bone) < 0) refuse(join(fat, "bone"), "no bone \"" + ev.bone + "\"");
            out.events.push_back(std::move(ev));
        }
        // The export may list events in any order, while firstEventAt() and update() need them by
        // frame. The stable sort keeps events on the same frame in the order listed.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const ArmatureEvent& x, const ArmatureEvent& y) { return x.frame < y.frame; });
    }
}

// For "ui/hero" this gives "hero" and folderOf() gives "ui/"; joined they make the key again.
// Without a slash the folder is empty.
std::string baseName(const std::string& key) {
    size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

std::string folderOf(const std::string& key) {
    size_t slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash + 1);
}

}  // namespace

// Returns -1 for an unknown name; callers must test for it before using the result as an index.
int ArmatureData::boneIndex(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return int(i);
    return -1;
}

// The pointer leads into the animations list, so it holds only while the data lives and the list
// is left unchanged. Null means there is no such name.
const ArmatureAnimation* ArmatureData::animation(std::string_view n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

// Returns either data or an error text, with refusals and standard exceptions turned into the
// error. It works on the text alone, which lets loadAsync() hand it to the loader; path and
// textures stay unset until finish().
ArmatureParse parseArmatureExport(std::string_view src) {
    ArmatureParse out;
    try {
        // Size and nesting are judged on the raw text, before any parsing is paid for.
        if (src.size() > kArmatureMaxBytes)
            refuse("", "is larger than " + std::to_string(kArmatureMaxBytes >> 20) + " MB");
        checkDepth(src);
        Json root;
        try {
            root = Json::parse(src.begin(), src.end());
        } catch (const Json::parse_error& e) {
            // Rethrown as a refusal, so the outer handler reports broken JSON the same way as a
            // bad field.
            refuse("", std::string("is not JSON: ") + e.what());
        }
        object(root, "");
        auto d = std::make_shared<ArmatureData>();
        // A missing format reads as empty and fails the same comparison as a wrong one.
        std::string format = text(root, "", "format", "");
        if (format != "armature") refuse("format", "must be \"armature\", not \"" + format + "\"");
        const Json* version = member(root, "version");
        if (!version) refuse("version", "is missing");
        int v = whole(*version, "version");
        if (v != 1) refuse("version", std::to_string(v) + " is not a version this reader knows (1)");
        const Json* name = member(root, "name");
        if (!name) refuse("name", "is missing");
        d->name = text(*name, "name");
        double rate = number(root, "", "frameRate", 24);
        // The lower end is open: 0 is refused and 1000 is allowed. Without the field the rate is
        // 24.
        if (rate <= 0 || rate > 1000) refuse("frameRate", shortNumber(rate) + " is outside 0..1000");
        d->frameRate = float(rate);
        if (const Json* sheets = member(root, "sheets")) {
            array(*sheets, "sheets");
            for (size_t i = 0; i < sheets->size(); ++i) {
                std::string s = text((*sheets)[i], item("sheets", i));
                // finish() puts the export's folder in front of this name, so it has to be a plain
                // path below that folder.
                if (!confined(s)) refuse(item("sheets", i), "\"" + s + "\" leaves the export's folder");
                d->sheets.push_back(std::move(s));
            }
        }
        std::unordered_map<std::string, int> images;
        // The order matters: images are checked against the sheet count, bones look up images, and
        // animations look up both bones and images.
        readImages(root, *d, images);
        readBones(root, *d, images);
        if (const Json* anims = member(root, "animations")) {
            array(*anims, "animations");
            std::unordered_set<std::string> seen;
            for (size_t i = 0; i < anims->size(); ++i) {
                std::string at = item("animations", i);
                ArmatureAnimation a;
                readAnimation(object((*anims)[i], at), at, *d, images, a);
                // Two animations of one name would leave the second out of reach, since
                // ArmatureData::animation() returns the first match.
                if (!seen.insert(a.name).second) refuse(join(at, "name"), "a second animation \"" + a.name + "\"");
                d->animations.push_back(std::move(a));
            }
        }
        // Worked out once from the finished bones and images; a node takes its size from it in
        // setData().
        d->setupBox = setupBoxOf(*d);
        out.data = std::move(d);
    } catch (const Refused& r) {
        out.data.reset();
        out.error = r.what;
    } catch (const std::exception& e) {
        out.data.reset();
        out.error = std::string("cannot be read: ") + e.what();
    }
    return out;
}

// --- the cache ---------------------------------------------------------------------

ArmatureCache::ArmatureCache() = default;

// The poller's callback uses this object, so it is removed before the members go. The engine may
// already be gone, and then there is no director to ask.
ArmatureCache::~ArmatureCache() {
    if (poller_ && Engine::hasCurrent()) director().removeFramePoller(poller_);
    loader_.reset();  // joins the loader thread
}

ArmatureCache& armatureCache() { return engine().service<ArmatureCache>(); }

// "ui/hero.json" and "ui/hero" share one key, and so one cache entry. A path that is just ".json"
// stays as it is, because something must be left in front of the extension.
std::string ArmatureCache::keyFor(const std::string& path) {
    constexpr std::string_view ext = ".json";
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        return path.substr(0, path.size() - ext.size());
    return path;
}

// Looks only at what is cached and never starts a load; null can mean not loaded yet as well as
// failed.
ArmatureDataPtr ArmatureCache::find(const std::string& path) const {
    auto it = cache_.find(keyFor(path));
    return it == cache_.end() ? nullptr : it->second;
}

// An empty text means no failure is on record, which is also the answer for a path nobody asked
// for.
std::string ArmatureCache::errorFor(const std::string& path) const {
    auto it = failed_.find(keyFor(path));
    return it == failed_.end() ? std::string() : it->second;
}

// The record does more than keep the message: load() and loadAsync() do not try a failed key again
// until forget() or clear() removes it.
void ArmatureCache::fail(const std::string& key, const std::string& error) {
    failed_[key] = error;
    notice("armature: " + error);
}

// The main loop's part: the name, the sheets and the images on them.
ArmatureDataPtr ArmatureCache::finish(const std::string& key, std::shared_ptr<ArmatureData> d, std::string error) {
    const std::string file = key + ".json";
    if (d) {
        d->path = file;
        // Only the last part of the key is compared: "ui/hero" needs the name "hero".
        if (d->name != baseName(key)) error = "name: \"" + d->name + "\" is not the file's name \"" + baseName(key) + "\"";
    }
    if (d && error.empty()) {
        const std::string folder = folderOf(key);
        auto& textures = director().getTextureCache();
        // Stops at the first sheet that fails. The image check below runs only without an error,
        // so by then there is one texture for each sheet.
        for (size_t i = 0; i < d->sheets.size() && error.empty(); ++i) {
            TexturePtr t = textures.addImage(folder + d->sheets[i]);
            if (!t || t->isPlaceholder()) error = item("sheets", i) + ": \"" + d->sheets[i] + "\" does not load";
            d->textures.push_back(std::move(t));
        }
        for (size_t i = 0; i < d->images.size() && error.empty(); ++i) {
            const ArmatureImage& im = d->images[i];
            const TexturePtr& t = d->textures[size_t(im.sheet)];
            // A rect at x 100 with width 40 reaches 140 and is refused on a sheet 128 wide; ending
            // exactly on the edge is fine.
            if (im.rect.maxX() > float(t->width()) || im.rect.maxY() > float(t->height()))
                error = "images." + im.name + ".rect: reaches outside its sheet \"" + d->sheets[size_t(im.sheet)] +
                        "\" (" + std::to_string(t->width()) + " x " + std::to_string(t->height()) + ")";
        }
    }
    if (!error.empty()) {
        fail(key, file + ": " + error);
        return nullptr;
    }
    // An earlier failure for this key is dropped, so a cached export never has an error beside it.
    failed_.erase(key);
    ArmatureDataPtr done = std::move(d);
    cache_[key] = done;
    return done;
}

// Reads and parses on the calling thread, so the first call for a path blocks. Later calls are
// answered from the cache, or with null from the failure record, without touching the file.
ArmatureDataPtr ArmatureCache::load(const std::string& path) {
    std::string key = keyFor(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (failed_.count(key)) return nullptr;
    const std::string file = key + ".json";
    if (!confined(file)) {
        fail(key, file + ": the export path leaves the asset folders");
        return nullptr;
    }
    auto bytes = engine().files().readText(file);
    if (!bytes) {
        fail(key, file + ": cannot be read (no such file in the asset folders)");
        return nullptr;
    }
    ArmatureParse p = parseArmatureExport(*bytes);
    return finish(key, std::move(p.data), std::move(p.error));
}

// Nodes already using the export keep it through their own shared pointer; the next load() reads
// the file again.
void ArmatureCache::forget(const std::string& path) {
    std::string key = keyFor(path);
    cache_.erase(key);
    failed_.erase(key);
}

// Requests still waiting are not dropped: their results enter the cache when poll() collects them.
void ArmatureCache::clear() {
    cache_.clear();
    failed_.clear();
}

// Counts requests, not files: a path wanted by two batches counts as 2, and an empty batch as 1
// until it is reported.
size_t ArmatureCache::pendingAsync() const {
    size_t n = ready_.size();
    for (auto& [key, entries] : waiting_) n += entries.size();
    return n;
}

// True at once if no loader was ever needed. It waits for the loader alone; the callbacks still
// come only with a later poll().
bool ArmatureCache::waitIdle(std::chrono::milliseconds timeout) const {
    return !loader_ || loader_->waitIdle(timeout);
}

// Does not call fn itself, even for paths already known: reports come from poll(). A path listed
// twice counts twice toward the total and is reported twice.
void ArmatureCache::loadAsync(const std::vector<std::string>& paths, ProgressFn fn) {
    uint64_t id = nextBatch_++;
    Batch& b = batches_[id];
    b.fn = std::move(fn);
    b.total = paths.size();
    // Added with the first batch and kept until the cache is destroyed.
    if (!poller_) poller_ = director().addFramePoller([this] { poll(); });
    if (paths.empty()) {
        // Nothing to wait for: report the end once, at the next poll.
        b.total = 0;
        ready_.push_back(Entry{id, std::string()});
        return;
    }
    for (const std::string& p : paths) {
        std::string key = keyFor(p);
        // The failure is recorded first, so the test below finds it and queues the path like any
        // other known result.
        if (!cache_.count(key) && !failed_.count(key) && !confined(key + ".json"))
            fail(key, key + ".json: the export path leaves the asset folders");
        if (cache_.count(key) || failed_.count(key)) {
            ready_.push_back(Entry{id, p});  // known already: reported at the next poll
            continue;
        }
        // Entries gather by key, so "hero" and "hero.json" wait on the same read while each keeps
        // the path as it was asked.
        auto& list = waiting_[key];
        list.push_back(Entry{id, p});
        if (list.size() > 1) continue;  // already on its way
        if (!loader_) {
            loader_ = std::make_unique<ResourceThreadHelper>();
            loader_->registerType(
                kLoaderType,
                [](const std::optional<std::vector<unsigned char>>& bytes) -> std::any {
                    // An unreadable file takes the same form as a refused export, so poll() passes
                    // both on to finish().
                    if (!bytes) return ArmatureParse{nullptr, "cannot be read (no such file in the asset folders)"};
                    return parseArmatureExport(
                        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                },
                [](const std::string&, std::any fromWorker) { return fromWorker; });
        }
        loader_->addLoadingQueue(0, kLoaderType, key + ".json");
    }
}

// A batch of 3 reports done as 1, 2 and 3, and the third report removes it. An empty batch reports
// 0 of 0 and is removed at once.
void ArmatureCache::report(const Entry& e) {
    auto it = batches_.find(e.batch);
    if (it == batches_.end()) return;
    Batch& b = it->second;
    Progress p;
    p.path = e.asked;
    p.total = b.total;
    if (b.total) {
        p.done = ++b.done;
        // Judged from the cache at the moment of the report, not when the file arrived.
        p.ok = cache_.count(keyFor(e.asked)) != 0;
        if (!p.ok) p.error = errorFor(e.asked);
    } else {
        p.ok = true;  // an empty batch: only its end to report
    }
    ProgressFn fn = std::move(b.fn);  // the call may start other batches
    // The batch is erased or gets its callback back before the call; afterwards neither it nor b
    // is used, since the receiver may change batches_.
    if (p.done >= p.total) batches_.erase(it);
    else b.fn = fn;
    if (fn) fn(p);
}

void ArmatureCache::poll() {
    // A receiver may bring about another poll() while reports are going out; the inner call
    // returns at once.
    if (polling_) return;
    polling_ = true;
    // Everything the loader has finished becomes an export (or a failure) first,
    // so that a batch's callback finds every export finished before it cached.
    while (loader_) {
        auto done = loader_->getLoadedQueue();
        if (!done) break;
        std::string key = keyFor(done->name);
        ArmatureParse p;
        if (auto* r = std::any_cast<ArmatureParse>(&done->resource)) p = std::move(*r);
        else p.error = "cannot be read";
        // load() may have cached the same export in the meantime. That one stays, so later users
        // share the object already handed out.
        if (!cache_.count(key)) finish(key, std::move(p.data), std::move(p.error));
        auto w = waiting_.find(key);
        if (w == waiting_.end()) continue;
        // All requests for this key, from whichever batch, become due together. Removing the list
        // lets a later loadAsync() queue the file again after forget().
        for (auto& e : w->second) ready_.push_back(std::move(e));
        waiting_.erase(w);
    }
    // The due list is taken out whole because a receiver may call loadAsync(), which adds to
    // ready_. Those entries wait for the next poll and do not grow the list being walked.
    auto due = std::move(ready_);
    ready_.clear();
    for (auto& e : due) report(e);
    polling_ = false;
}

}  // namespace eng
