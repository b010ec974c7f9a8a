/*
 * Queues loads on a helper thread and routes one finished result per frame: a result of kind 1 is
 * stored and offered to the callback filed under its type and name, any other goes to the one
 * callback of its kind. load, updateTick and onLoad form that path, and loadDefault, loadImage and
 * loadCb add callback registration to it. loadImageList builds a batch out of loadImage calls and
 * strikes names off a set until none is left.
 */
#include "core/ResourceMgr.hpp"

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace {
// A resource as it appears in the log lines.
std::string describe(const std::any& res) {
    if (!res.has_value()) return "nil";
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so other
    // resource types fall through to their type name.
    if (auto t = std::any_cast<eng::TexturePtr>(&res)) return *t ? "texture:" + (*t)->path() : "nil";
    return res.type().name();
}
}  // namespace

ResourceMgr::~ResourceMgr() {
    // The poller id belongs to the engine that init remembered, so it is handed back only while
    // that engine is still the current one.
    if (poller_ && eng::Engine::hasCurrent() && &eng::Engine::current() == engine_)
        eng::director().removeFramePoller(poller_);
    threadHelper.reset();  // stops the worker before the tables go
}

void ResourceMgr::init() {
    // Helper and poller are guarded separately: a repeated init keeps the helper with its queued
    // loads and adds no second poller, which would take two results a frame.
    if (!threadHelper) threadHelper = std::make_unique<eng::ResourceThreadHelper>();
    if (poller_) return;
    engine_ = &eng::Engine::current();
    poller_ = eng::director().addFramePoller([] {
        // instance() would create a new manager after this one is destroyed, hence the exists()
        // test first.
        if (ResourceMgr::exists()) ResourceMgr::instance().updateTick();
    });
}

void ResourceMgr::load(int kind, const std::string& type, const std::string& name) {
    eng::log(eng::strfmt("ResourceMgr:load %d %s %s", kind, type.c_str(), name.c_str()));
    if (!threadHelper) init();
    threadHelper->addLoadingQueue(kind, type, name);
}

void ResourceMgr::updateTick() {
    if (!threadHelper) return;
    // A batch of three images therefore needs at least three ticks to complete.
    if (auto done = threadHelper->getLoadedQueue()) onLoad(done->kind, done->type, done->name, done->resource);
}

void ResourceMgr::onLoad(int kind, const std::string& type, const std::string& name, const std::any& res) {
    eng::log(eng::strfmt("ResourceMgr:onLoad %d %s %s %s", kind, type.c_str(), name.c_str(), describe(res).c_str()));
    if (kind == kDefaultKind) {
        auto& byName = defaultRes_[type];
        if (byName.count(name))
            eng::log(eng::strfmt("ResourceMgr:onLoad Warning Same Default load Res %s %s", type.c_str(), name.c_str()));
        // Storing comes before the callback, so getDefaultRes and getImage already find the
        // resource from inside it. A repeated load overwrites the earlier result.
        byName[name] = res;
        auto t = defaultCb_.find(type);
        if (t == defaultCb_.end()) return;
        auto c = t->second.find(name);
        if (c == t->second.end() || !c->second) return;
        Callback cb = c->second;  // the callback may replace itself
        cb(kind, type, name, res);
        return;
    }
    auto c = kindCb_.find(kind);
    if (c == kindCb_.end() || !c->second) return;
    Callback cb = c->second;
    cb(kind, type, name, res);
}

// There is one callback per type and name: a newer request replaces the older one, and results
// arriving after that go to the newer callback. It stays registered once it has run. An empty
// callback removes the registered one, but the load still goes ahead and its result is stored.
void ResourceMgr::loadDefault(const std::string& type, const std::string& name, Callback cb) {
    // The result reaches the loop only through updateTick, so the callback may
    // be registered after the load is queued.
    load(kDefaultKind, type, name);
    auto& byName = defaultCb_[type];
    if (byName.count(name))
        eng::log(eng::strfmt("ResourceMgr:loadDefault Warning Had Default load Res Cb %s %s", type.c_str(), name.c_str()));
    if (!cb) {
        eng::log(eng::strfmt("ResourceMgr:loadDefault Warning cb nil %s %s", type.c_str(), name.c_str()));
        byName.erase(name);
        return;
    }
    byName[name] = std::move(cb);
}

// The pointer leads into the map itself: entries added later do not move it, but a reload of the
// same name changes what it points to. A non-null pointer may still lead to an empty std::any.
const std::any* ResourceMgr::getDefaultRes(const std::string& type, const std::string& name) const {
    auto t = defaultRes_.find(type);
    if (t == defaultRes_.end()) return nullptr;
    auto r = t->second.find(name);
    return r == t->second.end() ? nullptr : &r->second;
}

void ResourceMgr::loadImage(const std::string& name, Callback cb) { loadDefault(kTexture, name, std::move(cb)); }

eng::TexturePtr ResourceMgr::getImage(const std::string& name) const {
    const std::any* r = getDefaultRes(kTexture, name);
    if (!r) return nullptr;
    // Null also covers a stored result that is not a texture pointer.
    auto t = std::any_cast<eng::TexturePtr>(r);
    return t ? *t : nullptr;
}

// The callback belongs to the kind, not to one load, so replacing it also redirects results of
// that kind still on their way. Results of kind 1 never get here, because onLoad returns from its
// default branch first.
void ResourceMgr::setCbFun(int kind, Callback cb) {
    if (kindCb_.count(kind)) eng::log(eng::strfmt("ResourceMgr:setCbFun Warning Had CbFun %d", kind));
    if (!cb) {
        eng::log(eng::strfmt("ResourceMgr:setCbFun Warning CbFun nil %d", kind));
        kindCb_.erase(kind);
        return;
    }
    kindCb_[kind] = std::move(cb);
}

void ResourceMgr::loadCb(int kind, const std::string& type, const std::string& name, Callback cb) {
    load(kind, type, name);
    setCbFun(kind, std::move(cb));
}

bool ResourceMgr::loadImageList(const std::vector<std::string>& names, ListCallback cb) {
    if (inLoadingImageList) return false;
    inLoadingImageList = true;
    _imageList.clear();
    _imageList_res.clear();
    _imageList_cb = std::move(cb);
    // _imageList shrinks as images arrive, so the loads run from this separate list in first-seen
    // order: a, b, a queues a and b and waits for two arrivals.
    std::vector<std::string> unique;
    for (const auto& n : names)
        if (_imageList.insert(n).second) unique.push_back(n);
    // With nothing to load no arrival would ever finish the batch, so it finishes here and the
    // callback runs before this method returns.
    if (unique.empty()) {
        onLoadImageListAll();
        return true;
    }
    for (const auto& n : unique)
        loadImage(n, [this](int kind, const std::string& type, const std::string& name, const std::any& res) {
            onLoadImageList(kind, type, name, res);
        });
    return true;
}

void ResourceMgr::onLoadImageList(int kind, const std::string& type, const std::string& name, const std::any& res) {
    // A late second result of an image (loaded again outside the batch) is not an arrival.
    if (!inLoadingImageList || !_imageList.erase(name)) return;
    // An arrival counts whatever the resource holds, so an empty result also moves the batch
    // forward and appears in the records.
    _imageList_res[name] = Record{type, name, res};
    if (_imageList.empty()) onLoadImageListAll();
}

void ResourceMgr::onLoadImageListAll() {
    // The flag is cleared and the callback and records are moved to locals before the call, so the
    // callback can start the next batch, which clears these members, without losing the records it
    // is reading.
    inLoadingImageList = false;
    ListCallback cb = std::move(_imageList_cb);
    _imageList_cb = nullptr;
    auto records = std::move(_imageList_res);
    _imageList_res.clear();
    if (cb) cb(records);
}

// --- sample loads --------------------------------------------------------------------

void ResourceMgr::loadTest() {
    loadCb(2, kTexture, "images/begin.png",
           [](int kind, const std::string& type, const std::string& name, const std::any& res) {
               eng::log(eng::strfmt("ResourceMgr:loadTest %d %s %s %s", kind, type.c_str(), name.c_str(),
                                    describe(res).c_str()));
           });
}

void ResourceMgr::loadTest1() {
    if (inLoadingTest1) return;
    inLoadingTest1 = true;
    // kindCb_ holds one callback per kind, so each image gets a kind of its own and the arrivals
    // are told apart by it.
    _cb_load_test1_list = {3, 4, 5};
    _cb_load_test1_res_list.clear();
    auto onLoadTest1 = [this](int kind, const std::string& type, const std::string& name, const std::any& res) {
        if (!_cb_load_test1_list.erase(kind)) return;
        _cb_load_test1_res_list[kind] = Record{type, name, res};
        if (!_cb_load_test1_list.empty()) return;
        inLoadingTest1 = false;
        // The map is ordered by kind, so the log runs 3, 4, 5 whatever the order of arrival.
        for (const auto& [k, r] : _cb_load_test1_res_list)
            eng::log(eng::strfmt("ResourceMgr:onLoadTest1List %d %s %s %s", k, r.type.c_str(), r.name.c_str(),
                                 describe(r.resource).c_str()));
    };
    loadCb(3, kTexture, "map1.jpg", onLoadTest1);
    loadCb(4, kTexture, "map2.jpg", onLoadTest1);
    loadCb(5, kTexture, "map3.jpg", onLoadTest1);
}

void ResourceMgr::loadTest2() {
    if (inLoadingTest2) return;
    inLoadingTest2 = true;
    _cb_load_test2_list = {"map1.jpg", "map2.jpg", "map3.jpg"};
    _cb_load_test2_res_list.clear();
    // All three share the default kind, so here the name identifies an arrival, and a repeated
    // result fails the erase and is ignored.
    auto onLoadTest2 = [this](int, const std::string& type, const std::string& name, const std::any& res) {
        if (!_cb_load_test2_list.erase(name)) return;
        _cb_load_test2_res_list[name] = Record{type, name, res};
        if (!_cb_load_test2_list.empty()) return;
        inLoadingTest2 = false;
        for (const auto& [n, r] : _cb_load_test2_res_list)
            eng::log(eng::strfmt("ResourceMgr:onLoadTest2List %s %s %s", r.type.c_str(), n.c_str(),
                                 describe(r.resource).c_str()));
    };
    for (const char* n : {"map1.jpg", "map2.jpg", "map3.jpg"}) loadImage(n, onLoadTest2);
}
