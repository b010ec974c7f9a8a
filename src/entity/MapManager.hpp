#pragma once
// The chapter map inside the hub: the campaign's levels on eight chapter
// pictures of fifteen levels, five regions of three per chapter. Progress runs
// on three tracks (levels 1, 4, 7, ...; 2, 5, 8, ...; 3, 6, 9, ...), each with
// one current level; the map shows the current levels as buttons, frees a
// region once every track has passed it, moves on to the next chapter once
// every track has left the current one, and hands its two lists back to be
// stored ("Chapter": the current chapter and the region reached on it, then
// two entries kept as they are; "CheckpointData": the current level of each
// track).
//
// The hub hands it its widgets, the lists and three callbacks (select, enter,
// save) and drives it: upgrade after a won level, the pointer tour at its shows.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/component/GUIbutton.hpp"
#include "engine/armature.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widgets.hpp"

struct MapConfig;
class NodeActions;

// A view node and an id: what every object of the map is built on.
class ViewObject {
public:
    virtual ~ViewObject() = default;
    void setView(eng::NodePtr v) { view = std::move(v); }
    eng::Node* getView() const { return view.get(); }
    void setId(int i) { id = i; }
    int getId() const { return id; }
    void setMyVisible(bool on) {
        if (view) view->setVisible(on);
    }
    void addChild(const eng::NodePtr& child, int z = 0) {
        if (view) view->addChild(child, z);
    }
    void setPosition(eng::Vec2 p) {
        if (view) view->setPosition(p);
    }
    eng::Vec2 getPosition() const { return view ? view->getPosition() : eng::Vec2(); }
    // The place (from 1) of the first smallest entry; 0 for an empty list.
    static int FindMin(const std::vector<int>& list);
    // "Add": value + 1, or lo once value is hi or more; "Sub": value - 1, or
    // hi once value is lo or less. Any other operation leaves the value.
    static int setoperation(const std::string& op, int value, int lo, int hi);

protected:
    eng::NodePtr view;
    int id = 0;
};

// One campaign level's button, with its animated marker.
class Checkpoint : public ViewObject {
public:
    using Fn = std::function<void(int levelId)>;
    // The marker's animation pair by the level's kind: bonus, normal, anything else.
    static std::pair<std::string, std::string> animations(int raidType);
    ~Checkpoint();

    // On a copy of the button template: hidden, named "Button_11_" + level id
    // (the console's taps find it so), the marker "wvlorn" at its centre
    // playing its rest animation, the button wrapped.
    void build(int levelId, int raidType, const eng::ui::ButtonPtr& button, Fn select, Fn enter);
    // A release on the visible button: select, then the begin animation
    // unless it is playing already.
    void tap();
    // A frame event of the marker at that frame: from frame 20 on the begin
    // animation (if it plays) enters the level, and the rest animation starts again.
    void onFrameEvent(int frame);
    void playRest();
    void playBegin();

    std::shared_ptr<eng::ArmatureNode> armature;
    bool bplayRest = false;  // true while the begin animation plays
    Fn funenabled, funEvent;
    GUIbuttonPtr wrapped;
    std::string beginAnimation, restAnimation;
    // Placed from its level record: a level without one never shows.
    bool placed = false;
};

// One region overlay of the chapter shown; all share the map view's "Image".
class Regional : public ViewObject {
public:
    // Loads this overlay of the chapter and shows the flags of the regions
    // passed (all five for the finished-chapter overlay).
    void showOn(const MapConfig& chapter);
    std::vector<eng::NodePtr>* flags = nullptr;
};

// One chapter's background; all share the map view's "ImageView_bg".
class Map : public ViewObject {
public:
    void showBackground(const MapConfig& chapter);
};

class MapManager : public ViewObject, public std::enable_shared_from_this<MapManager> {
public:
    using IntList = std::vector<int>;
    using SaveFn = std::function<void(const IntList& chapter, const IntList& checkpoints)>;

    static std::shared_ptr<MapManager> Createl();

    // --- wiring, in the hub's order -------------------------------------------
    void setView(eng::ui::WidgetPtr mapView);
    void setImage(eng::ui::WidgetPtr captionHolder);
    void setflags(eng::ui::WidgetPtr flagTemplate);
    void setTouchEnabled(Checkpoint::Fn select) { funenabled = std::move(select); }
    // The saved lists as read; missing or impossible entries take their first-run values.
    void loaddata(IntList chapter, SaveFn save, IntList checkpoints);
    void mfunEvent(Checkpoint::Fn enter) { funEvent = std::move(enter); }
    void Init();

    // --- progress as data ------------------------------------------------------------
    struct Progress {
        IntList chapter;      // "Chapter"
        IntList checkpoints;  // "CheckpointData"
    };
    // The saved lists as the map reads them: missing or impossible entries
    // take their first-run values (logged).
    static Progress readable(IntList chapter, IntList checkpoints);
    // What a won campaign or bonus level makes of the saved lists: its track
    // moves on by three, then the region step frees regions and leaves a
    // finished chapter. A level that is not its track's current one (an old
    // level played again) moves nothing: nullopt. The result screen saves
    // this; the hub shows it at its next show.
    static std::optional<Progress> afterWin(IntList chapter, IntList checkpoints, int levelId);

    // --- driven by the hub -----------------------------------------------------------
    // A won campaign or bonus level: its track moves on by three, by the rule of afterWin.
    void upgrade(int levelId);
    // Saved progress (further on than the map's own after a win): the current
    // levels' buttons hide, the map takes the lists and is drawn afresh.
    void showProgress(IntList chapter, IntList checkpoints);
    void setIndexes(int n) { Indexes = n; }
    // The pointer tour from the Indexes-th lowest current level; Actions01
    // scrolls to the lowest level's region without pointers.
    void Actions(eng::ui::ScrollView* scrollView);
    void Actions01(eng::ui::ScrollView* scrollView);
    // Stops the tour: both pointers back to their start.
    void ActionsInit();
    // The scroll target of the region reached on the current chapter.
    eng::Vec2 camera() const;

    // --- the refresh and its steps ------------------------------------------------------
    void Updata();
    void UpdataMap();
    void UpdataMaps(int chapter);
    void setfnt();
    void setbutton();
    void nextChapter();
    void previousChapter();

    // --- state ---------------------------------------------------------------------------
    Checkpoint* checkpoint(int levelId);
    int currentChapter() const { return Save[0]; }
    int regionReached() const { return Save[1]; }
    const std::string& caption() const;

    eng::ui::WidgetPtr Image;  // the caption holder
    eng::ui::WidgetPtr flags;  // the flag template
    IntList Save;              // "Chapter", four entries
    IntList SaveCheckpoint;    // "CheckpointData", three entries
    SaveFn Saved;
    Checkpoint::Fn funEvent, funenabled;
    int mapid = 1;
    int Indexes = 1;
    std::vector<std::unique_ptr<Map>> tableMap;
    std::vector<std::unique_ptr<Regional>> regionals;
    std::vector<eng::NodePtr> tflags;
    std::vector<std::unique_ptr<Checkpoint>> checkpoints;  // by level id, from 1
    std::array<eng::NodePtr, 3> png;  // the two pointers and the marker over the lowest current level
    eng::ui::ButtonPtr button01, button02;  // next and previous chapter
    GUIbuttonPtr next, previous;
    eng::ui::TextPtr fnt;

private:
    // The won level's track moves on by three when the level is its current one.
    static bool moveTrackOn(IntList& checkpoints, int levelId);
    // The region reached on the current chapter, and the move to the next
    // chapter once every track has left it; true when the chapter changed.
    static bool regionStep(IntList& chapter, const IntList& checkpoints);
    static const MapConfig* chapterRecordOf(int chapter);
    const MapConfig* chapterRecord(int chapter) const;
    // The three current levels sorted, each with its track.
    std::vector<std::pair<int, int>> sortedCurrent() const;
    // The row (1 to 5) of the chapter holding the level in the track's column, or 0.
    int FindRegional(int chapter, int track, int level) const;
    void setisf();
    void showCaption(int count);
    void placeMarker();
    void tourStep(eng::ui::ScrollView* scrollView, bool pointers);
    std::array<std::shared_ptr<NodeActions>, 2> pointerActions_;
    eng::ui::Widget* overlay_ = nullptr;
    eng::ui::ImageView* background_ = nullptr;
};
