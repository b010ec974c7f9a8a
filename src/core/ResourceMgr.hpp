#pragma once
// Asynchronous resource loading: loads go to a worker thread, and each frame
// the main loop takes one finished load and hands it on, so every callback
// runs on the main loop. Results of the default kind are kept by type and
// name; other kinds go to the callback of their kind.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/engine.hpp"
#include "engine/resource_thread.hpp"
#include "engine/sprite.hpp"

class ResourceMgr : public Singleton<ResourceMgr> {
public:
    static constexpr int kDefaultKind = 1;
    static constexpr const char* kTexture = eng::ResourceThreadHelper::kTexture;

    using Callback =
        std::function<void(int kind, const std::string& type, const std::string& name, const std::any& res)>;
    struct Record {
        std::string type, name;
        std::any resource;
    };
    using ListCallback = std::function<void(const std::map<std::string, Record>& byName)>;

    ResourceMgr() = default;
    ~ResourceMgr();

    // Makes the thread helper and takes one finished load every frame. A load
    // asked for earlier makes it on the spot.
    void init();
    void load(int kind, const std::string& type, const std::string& name);
    // One finished load, when there is one, goes to onLoad.
    void updateTick();
    void onLoad(int kind, const std::string& type, const std::string& name, const std::any& res);
    void loadDefault(const std::string& type, const std::string& name, Callback cb);
    // The record of a default load that has arrived, or null.
    const std::any* getDefaultRes(const std::string& type, const std::string& name) const;
    void loadImage(const std::string& name, Callback cb);
    // The texture of an image that has arrived, or null while it loads.
    eng::TexturePtr getImage(const std::string& name) const;
    void setCbFun(int kind, Callback cb);
    void loadCb(int kind, const std::string& type, const std::string& name, Callback cb);
    // One batch at a time: false while one is loading. A name listed twice is
    // loaded once. The callback runs once, when every image has arrived.
    bool loadImageList(const std::vector<std::string>& names, ListCallback cb);
    void onLoadImageList(int kind, const std::string& type, const std::string& name, const std::any& res);
    void onLoadImageListAll();

    // Sample loads: one image of kind 2; three of the kinds 3 to 5 with one
    // callback; the same three as default loads.
    void loadTest();
    void loadTest1();
    void loadTest2();

    eng::ResourceThreadHelper* helper() const { return threadHelper.get(); }

    std::unique_ptr<eng::ResourceThreadHelper> threadHelper;
    bool inLoadingImageList = false;
    std::set<std::string> _imageList;
    std::map<std::string, Record> _imageList_res;
    ListCallback _imageList_cb;

    bool inLoadingTest1 = false;
    std::set<int> _cb_load_test1_list;
    std::map<int, Record> _cb_load_test1_res_list;
    bool inLoadingTest2 = false;
    std::set<std::string> _cb_load_test2_list;
    std::map<std::string, Record> _cb_load_test2_res_list;

private:
    std::map<std::string, std::map<std::string, std::any>> defaultRes_;
    std::map<std::string, std::map<std::string, Callback>> defaultCb_;
    std::map<int, Callback> kindCb_;
    int poller_ = 0;
    eng::Engine* engine_ = nullptr;
};

inline ResourceMgr& g_resource_mgr() { return ResourceMgr::instance(); }
