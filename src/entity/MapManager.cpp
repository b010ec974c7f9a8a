/*
 * Builds the chapter map and shows on it what the saved progress allows. Progress is two lists:
 * Save, whose first two entries are chapter and region, and SaveCheckpoint, the level each of the
 * three tracks stands at. The widgets and loaddata() have to come before Init(), which makes the
 * buttons and ends in Updata(), the refresh that later progress and chapter changes also go
 * through. A win moves its track in moveTrackOn() and then the region and chapter in regionStep();
 * afterWin() does the same on plain lists without a map. The pointer tour reads the same state and
 * keeps its place in Indexes.
 */
#include "entity/MapManager.hpp"

#include <algorithm>

#include "Actions/NodeActions.hpp"
#include "UI/ComponentUtil.hpp"
#include "data/data_mapConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/log.hpp"

namespace {

const std::string kPictures = "CUI/game/ImageView/Checkpoint/";
constexpr int kTracks = 3;
constexpr int kRows = 5;
constexpr int kFinished = 6;  // the region "reached" on a finished chapter
const eng::Vec2 kPointer1Start{700, -70};
const eng::Vec2 kPointer2Start{-70, 360};
constexpr float kMarkerAbove = 40;

// The last record's id serves as the count, which holds only while chapters are numbered from 1
// without gaps.
int chapterCount() { return data_mapConfigs().empty() ? 0 : data_mapConfigs().back().id; }

// Every campaign level the chapter table lays out, in id order.
std::vector<int> campaignLevels() {
    std::vector<int> ids;
    for (const MapConfig& m : data_mapConfigs())
        for (auto& row : m.raidType) ids.insert(ids.end(), row.begin(), row.end());
    // Sorting comes first because unique drops only neighbouring repeats; Init() also relies on
    // the largest id being last.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

template <class T>
std::shared_ptr<T> child(eng::Node* under, const std::string& name) {
    if (!under) return nullptr;
    auto p = std::dynamic_pointer_cast<T>(eng::ui::seekPtrByName(under, name));
    if (!p) eng::log("chapter map: the map view has no widget \"" + name + "\"");
    return p;
}

}  // namespace

// --- ViewObject --------------------------------------------------------------------------

int ViewObject::FindMin(const std::vector<int>& list) {
    // The result is a position counted from 1, the first one on a tie: {7, 5, 5} gives 2, and 0
    // means an empty list.
    if (list.empty()) return 0;
    return int(std::min_element(list.begin(), list.end()) - list.begin()) + 1;
}

// Steps in a ring: with bounds 1 and 4, "Add" turns 4 into 1 and "Sub" turns 1 into 4. Another op
// returns the value unchanged.
int ViewObject::setoperation(const std::string& op, int value, int lo, int hi) {
    if (op == "Add") return value >= hi ? lo : value + 1;
    if (op == "Sub") return value <= lo ? hi : value - 1;
    return value;
}

// --- Checkpoint --------------------------------------------------------------------------

std::pair<std::string, std::string> Checkpoint::animations(int raidType) {
    if (raidType == 4) return {"greed_01", "greed_02"};
    if (raidType == 1) return {"yellow_01", "yellow_02"};
    // The red pair also serves a level without a record, which Init() builds with kind 0.
    return {"red_01", "red_02"};
}

// The callbacks made here hold a bare this, so a Checkpoint must keep its address once built;
// Init() holds each one in a unique_ptr for its whole life.
void Checkpoint::build(int levelId, int raidType, const eng::ui::ButtonPtr& button, Fn select, Fn enter) {
    id = levelId;
    view = button;
    funenabled = std::move(select);
    funEvent = std::move(enter);
    std::tie(beginAnimation, restAnimation) = animations(raidType);
    // Buttons start hidden; UpdataMaps() shows the ones that are open.
    button->setVisible(false);
    // Each copy of the template its own name, as the layout editor names copies.
    button->setName("Button_11_" + std::to_string(levelId));
    // The level's number on its button, in the colour of its kind: bosses red, bonus levels green.
    button->setTitleText(std::to_string(levelId));
    if (raidType == 2) button->setTitleColor({255, 96, 72});
    else if (raidType == 4) button->setTitleColor({120, 236, 120});
    armature = eng::ArmatureNode::create("wvlorn", "CUI/WQanimation/");
    eng::Size s = button->getContentSize();
    armature->setPosition(s.width / 2, s.height / 2);
    button->addChild(armature, -1);
    // The begin animation's event is what enters the level.
    armature->setFrameEventHandler(
        [this](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) { onFrameEvent(e.currentFrame); });
    playRest();
    wrapped = ComponentUtil::createGUIbutton(button, [this] { tap(); });
}

Checkpoint::~Checkpoint() {
    // The marker may outlive its level on the button that holds it.
    if (armature) armature->setFrameEventHandler(nullptr);
}

void Checkpoint::playRest() {
    bplayRest = false;
    if (armature) armature->play(restAnimation);
}

void Checkpoint::playBegin() {
    // The flag is true while the begin animation runs and false during the rest animation.
    bplayRest = true;
    if (armature) armature->play(beginAnimation);
}

void Checkpoint::tap() {
    if (funenabled) funenabled(id);
    // Each tap selects the level, but a tap during the begin animation does not restart it, so the
    // entry is not put off.
    if (!bplayRest) playBegin();
}

void Checkpoint::onFrameEvent(int frame) {
    if (frame < 20) return;
    // The flag has to be read before playRest() clears it. Events from the rest animation also
    // arrive here, find it false and only start the rest animation again.
    if (bplayRest && funEvent) funEvent(id);
    playRest();
}

// --- Regional and Map --------------------------------------------------------------------

void Regional::showOn(const MapConfig& chapter) {
    // A chapter without a picture for this region keeps the texture already loaded.
    if (auto* overlay = dynamic_cast<eng::ui::ImageView*>(view.get()))
        if (const std::string* png = nth(chapter.areaPng, id)) overlay->loadTexture(kPictures + *png);
    if (!flags) return;
    // Flags mark the regions already passed: region 3 shows the first two, and a finished chapter
    // shows them all.
    for (size_t i = 0; i < flags->size(); ++i) (*flags)[i]->setVisible(id == kFinished || int(i) + 1 < id);
}

void Map::showBackground(const MapConfig& chapter) {
    if (auto* bg = dynamic_cast<eng::ui::ImageView*>(view.get())) bg->loadTexture(kPictures + chapter.bgPng);
}

// --- MapManager: wiring ------------------------------------------------------------------

std::shared_ptr<MapManager> MapManager::Createl() {
    auto m = std::make_shared<MapManager>();
    m->Save = {1, 1, 1, 1};
    m->SaveCheckpoint = {1, 2, 3};
    return m;
}

void MapManager::setView(eng::ui::WidgetPtr mapView) { view = std::move(mapView); }
void MapManager::setImage(eng::ui::WidgetPtr captionHolder) { Image = std::move(captionHolder); }
void MapManager::setflags(eng::ui::WidgetPtr flagTemplate) { flags = std::move(flagTemplate); }

MapManager::Progress MapManager::readable(IntList chapter, IntList checkpoints) {
    // What the store holds is read as it is; a list too short, or a chapter,
    // region or track level that cannot be, takes its first-run value.
    const IntList firstChapter{1, 1, 1, 1};
    if (chapter.size() < firstChapter.size()) chapter.resize(firstChapter.size(), 1);
    // At least 1, so that an empty chapter table does not reject chapter 1.
    int last = std::max(1, chapterCount());
    if (chapter[0] < 1 || chapter[0] > last || chapter[1] < 1 || chapter[1] > kFinished) {
        eng::log("chapter map: the saved chapter " + std::to_string(chapter[0]) + ", region " +
                 std::to_string(chapter[1]) + " cannot be; starting from chapter 1, region 1");
        chapter[0] = 1;
        chapter[1] = 1;
    }
    if (checkpoints.size() < size_t(kTracks)) {
        // Track t begins at level t, so a saved {7} is filled up to {7, 2, 3}.
        for (int t = int(checkpoints.size()) + 1; t <= kTracks; ++t) checkpoints.push_back(t);
    }
    for (int t = 1; t <= kTracks; ++t) {
        int& level = checkpoints[size_t(t - 1)];
        // Rounds down to a level of the track. Track 2 holds 2, 5, 8 and so on, so a saved 9
        // becomes 9 - (9 - 2) % 3 = 8; a value below the track's start becomes the start.
        int onTrack = level < t ? t : level - (level - t) % kTracks;
        if (onTrack != level) {
            eng::log("chapter map: the saved level " + std::to_string(level) + " is not on track " +
                     std::to_string(t) + "; the track stands at level " + std::to_string(onTrack));
            level = onTrack;
        }
    }
    checkpoints.resize(size_t(kTracks));
    return {std::move(chapter), std::move(checkpoints)};
}

// Only stores the progress; mapid and the widgets take it up in Init().
void MapManager::loaddata(IntList chapter, SaveFn save, IntList checkpoints) {
    Saved = std::move(save);
    Progress p = readable(std::move(chapter), std::move(checkpoints));
    Save = std::move(p.chapter);
    SaveCheckpoint = std::move(p.checkpoints);
}

// Works on its own copies and calls no save function, so the caller has to store the result. No
// value means that the level was not the one its track stood at.
std::optional<MapManager::Progress> MapManager::afterWin(IntList chapter, IntList checkpoints, int levelId) {
    Progress p = readable(std::move(chapter), std::move(checkpoints));
    if (!moveTrackOn(p.checkpoints, levelId)) return std::nullopt;
    regionStep(p.chapter, p.checkpoints);
    return p;
}

void MapManager::Init() {
    mapid = Save[0];
    eng::Node* mapView = view.get();
    png = {child<eng::Node>(mapView, "Image_1"), child<eng::Node>(mapView, "Image_2"),
           child<eng::Node>(mapView, "Image_3")};
    for (int i = 0; i < 2; ++i) pointerActions_[size_t(i)] = NodeActions::create(png[size_t(i)]);
    auto overlay = child<eng::ui::Widget>(mapView, "Image");
    auto background = child<eng::ui::ImageView>(mapView, "ImageView_bg");
    overlay_ = overlay.get();
    background_ = background.get();
    auto buttonTemplate = child<eng::ui::Button>(mapView, "Button_11");

    // One button per campaign level.
    std::vector<int> ids = campaignLevels();
    checkpoints.clear();
    // Indexed by level id, with slot 0 unused: a highest id of 60 gives 61 slots. Ids missing from
    // the chapter table stay null, which checkpoint() passes on.
    checkpoints.resize(ids.empty() ? 1 : size_t(ids.back()) + 1);
    // The callbacks live in widgets that may outlast the manager, so they hold it weakly. This
    // needs a manager owned by a shared_ptr, as Createl() makes it.
    std::weak_ptr<MapManager> self = weak_from_this();
    auto select = [self](int level) {
        if (auto s = self.lock(); s && s->funenabled) s->funenabled(level);
    };
    auto enter = [self](int level) {
        if (auto s = self.lock(); s && s->funEvent) s->funEvent(level);
    };
    std::vector<int> missing;
    for (int level : ids) {
        if (!buttonTemplate) break;
        auto button = std::dynamic_pointer_cast<eng::ui::Button>(buttonTemplate->clone());
        const RaidConfig* record = data_raidConfigs().find(level);
        auto cp = std::make_unique<Checkpoint>();
        cp->build(level, record ? record->raidType : 0, button, select, enter);
        addChild(button);
        if (record) {
            cp->setPosition(record->mainPonit);
            // Only a placed level is shown, marked or toured; without a record there is no
            // position for it.
            cp->placed = true;
        } else {
            missing.push_back(level);
        }
        checkpoints[size_t(level)] = std::move(cp);
    }
    if (!missing.empty())
        eng::log("chapter map: " + std::to_string(missing.size()) + " of " + std::to_string(ids.size()) +
                 " levels have no level record (first " + std::to_string(missing.front()) +
                 "); their buttons stay hidden");

    // The region flags, at the first point of each row of the chapter shown.
    tflags.clear();
    const MapConfig* shown = chapterRecord(mapid);
    for (int r = 0; r < kRows && flags && overlay && shown && size_t(r) < shown->point.size(); ++r) {
        auto flag = flags->clone();
        flag->setPosition(shown->point[size_t(r)][0]);
        flag->setVisible(false);
        overlay->addChild(flag);
        tflags.push_back(flag);
    }
    regionals.clear();
    for (int r = 1; r <= kFinished; ++r) {
        // All six share one overlay widget and the one list of flags; only the id differs, and the
        // sixth stands for a finished chapter.
        auto reg = std::make_unique<Regional>();
        reg->setView(overlay);
        reg->setId(r);
        reg->flags = &tflags;
        regionals.push_back(std::move(reg));
    }
    tableMap.clear();
    for (const MapConfig& m : data_mapConfigs()) {
        auto map = std::make_unique<Map>();
        map->setView(background);
        map->setId(m.id);
        tableMap.push_back(std::move(map));
    }

    if (Image) {
        button01 = std::dynamic_pointer_cast<eng::ui::Button>(eng::ui::seekPtrByName(Image.get(), "Button_1"));
        button02 = std::dynamic_pointer_cast<eng::ui::Button>(eng::ui::seekPtrByName(Image.get(), "Button_2"));
        fnt = std::dynamic_pointer_cast<eng::ui::Text>(eng::ui::seekPtrByName(Image.get(), "Label"));
        if (!button01 || !button02 || !fnt)
            eng::log("chapter map: the caption holder lacks \"Button_1\", \"Button_2\" or \"Label\"");
    }
    // Needs the buttons, flags, regions and backgrounds made above. As mapid equals Save[0] here,
    // this first refresh also works out the region and calls the save function.
    Updata();
    if (button01)
        next = ComponentUtil::createGUIbutton(button01, [self] {
            if (auto s = self.lock()) s->nextChapter();
        });
    if (button02)
        previous = ComponentUtil::createGUIbutton(button02, [self] {
            if (auto s = self.lock()) s->previousChapter();
        });
}

const MapConfig* MapManager::chapterRecord(int chapter) const { return chapterRecordOf(chapter); }

const MapConfig* MapManager::chapterRecordOf(int chapter) {
    const MapConfig* m = data_mapConfigs().find(chapter);
    // A record with fewer than five rows counts as none, so callers may index rows 0 to 4 after a
    // null check.
    if (!m || m->raidType.size() < size_t(kRows)) {
        eng::log("chapter map: chapter " + std::to_string(chapter) + " has no complete record");
        return nullptr;
    }
    return m;
}

Checkpoint* MapManager::checkpoint(int levelId) {
    if (levelId < 1 || size_t(levelId) >= checkpoints.size()) return nullptr;
    return checkpoints[size_t(levelId)].get();
}

const std::string& MapManager::caption() const {
    static const std::string none;
    return fnt ? fnt->getString() : none;
}

// --- progress ------------------------------------------------------------------------

bool MapManager::moveTrackOn(IntList& checkpoints, int levelId) {
    if (levelId < 1) {
        eng::log("chapter map: level " + std::to_string(levelId) + " is on no track; nothing moves on");
        return false;
    }
    // Levels go round the tracks in turn: 7 % 3 = 1 is track 1, and 9 % 3 = 0 stands for track 3.
    int track = levelId % kTracks;
    if (track == 0) track = kTracks;
    int& current = checkpoints[size_t(track - 1)];
    // Winning an older level again ends here, so a replay cannot push the track forward. A win at
    // the current level 7 moves its track to 10.
    if (current != levelId) {
        eng::log("chapter map: level " + std::to_string(levelId) + " was won, but track " + std::to_string(track) +
                 " stands at level " + std::to_string(current) + "; nothing moves on");
        return false;
    }
    current += kTracks;
    return true;
}

void MapManager::upgrade(int levelId) {
    // Has to run before the track moves: setisf() hides the levels now in SaveCheckpoint, and the
    // won level would drop out of that list with its button still showing.
    setisf();
    moveTrackOn(SaveCheckpoint, levelId);
    Updata();
}

void MapManager::showProgress(IntList chapter, IntList checkpoints) {
    setisf();
    // Read before Save is replaced. A player looking at the current chapter follows the progress
    // into a new one; a player looking at an earlier chapter stays there.
    const bool onCurrent = mapid == Save[0];
    Progress p = readable(std::move(chapter), std::move(checkpoints));
    Save = std::move(p.chapter);
    SaveCheckpoint = std::move(p.checkpoints);
    if (onCurrent) mapid = Save[0];
    Updata();
}

void MapManager::setisf() {
    for (int level : SaveCheckpoint)
        if (Checkpoint* cp = checkpoint(level)) cp->setMyVisible(false);
}

void MapManager::Updata() {
    setisf();
    if (mapid == Save[0]) {
        // Comes first because it may change Save and mapid, which the caption, the overlay and the
        // buttons then read.
        UpdataMap();
        setfnt();
    } else {
        // A chapter other than the current one is shown as complete, without a marker.
        showCaption(15);
        if (png[2]) png[2]->setVisible(false);
    }
    UpdataMaps(mapid);
    setbutton();
    placeMarker();
}

void MapManager::UpdataMap() {
    if (regionStep(Save, SaveCheckpoint)) mapid = Save[0];
    if (Saved) Saved(Save, SaveCheckpoint);
}

bool MapManager::regionStep(IntList& chapter, const IntList& checkpoints) {
    // Each pass may leave a finished chapter for the next; a saved list that
    // lies further on than its chapter catches up at once.
    bool changed = false;
    for (int pass = 0; pass < std::max(1, chapterCount()); ++pass) {
        const MapConfig* m = chapterRecordOf(chapter[0]);
        if (!m) break;
        int region = kFinished;
        for (int t = 1; t <= kTracks; ++t) {
            int level = checkpoints[size_t(t - 1)];
            // Counts the rows this track has reached. With 1, 4, 7, 10, 13 down the rows, level 7
            // gives row 3, and level 16 lies past the last row and gives 6. The slowest of the
            // three tracks then sets the region.
            int row = 0;
            if (level > m->raidType[kRows - 1][size_t(t - 1)]) row = kFinished;
            else
                for (int r = 0; r < kRows; ++r) row += m->raidType[size_t(r)][size_t(t - 1)] <= level ? 1 : 0;
            region = std::min(region, row);
        }
        // A track below the chapter's first row counts 0 rows, which still means region 1.
        chapter[1] = std::max(1, region);
        bool movedOn = false;
        if (chapter[1] >= kRows) {
            bool last = chapter[0] >= chapterCount();
            const MapConfig* against = last ? m : chapterRecordOf(chapter[0] + 1);
            // The next chapter opens once each track has reached that chapter's first row. If its
            // record is incomplete, against is null and the progress stays in this chapter.
            bool all = against != nullptr;
            for (int t = 1; t <= kTracks && all; ++t)
                all = checkpoints[size_t(t - 1)] >= against->raidType[0][size_t(t - 1)];
            if (all && last) {
                chapter[1] = kFinished;
            } else if (all) {
                chapter[0] += 1;
                chapter[1] = 1;
                movedOn = true;
                changed = true;
            }
        }
        if (!movedOn) break;
    }
    // Tells of a chapter change only; a new region alone returns false, and UpdataMap() then
    // leaves mapid as it is.
    return changed;
}

void MapManager::UpdataMaps(int chapter) {
    const MapConfig* m = chapterRecord(chapter);
    if (!m || regionals.size() < size_t(kFinished)) return;
    if (size_t(chapter) <= tableMap.size()) tableMap[size_t(chapter - 1)]->showBackground(*m);
    // An earlier chapter gets the finished overlay, and none of its levels is opened.
    if (chapter < Save[0]) {
        regionals[kFinished - 1]->showOn(*m);
        return;
    }
    int region = std::clamp(Save[1], 1, kFinished);
    regionals[size_t(region - 1)]->showOn(*m);
    // One level open at a time up to level 3, two up to level 9, then three.
    auto current = sortedCurrent();
    std::vector<int> candidates;
    // The lowest level decides: {4, 5, 3} opens only 3, {4, 5, 6} opens 4 and 5, and {10, 11, 12}
    // opens all three.
    if (current[0].first < 4) candidates = {current[0].first};
    else if (current[0].first < 10) candidates = {current[0].first, current[1].first};
    else candidates = SaveCheckpoint;
    const auto& lastRow = m->raidType[kRows - 1];
    for (size_t i = 0; i < candidates.size(); ++i) {
        Checkpoint* cp = checkpoint(candidates[i]);
        // With all three open, i is also the track, so a track already past this chapter's last
        // row opens no button here.
        if (cp && cp->placed && candidates[i] <= lastRow[i]) cp->setMyVisible(true);
    }
}

std::vector<std::pair<int, int>> MapManager::sortedCurrent() const {
    std::vector<std::pair<int, int>> out;
    // Each level keeps its track number through the sort: {7, 5, 6} becomes (5, 2), (6, 3), (7,
    // 1).
    for (int t = 1; t <= kTracks; ++t) out.emplace_back(SaveCheckpoint[size_t(t - 1)], t);
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

void MapManager::showCaption(int count) {
    const MapConfig* m = data_mapConfigs().find(mapid);
    if (fnt) fnt->setString((m ? m->name : std::string()) + std::to_string(count) + "/15");
}

void MapManager::setfnt() {
    if (Save[1] > kRows) {
        showCaption(15);
        if (png[2]) png[2]->setVisible(false);
        return;
    }
    if (png[2]) png[2]->setVisible(true);
    // Counts the levels below the lowest current one, at 15 to a chapter: a lowest level of 20
    // gives 19 % 15 = 4. Wins further ahead on another track do not count yet.
    showCaption((sortedCurrent()[0].first - 1) % 15);
}

void MapManager::placeMarker() {
    int lowest = SaveCheckpoint[size_t(FindMin(SaveCheckpoint) - 1)];
    Checkpoint* cp = checkpoint(lowest);
    if (!cp || !cp->placed || !png[2]) return;
    // The marker sits above the lowest current level, the one that holds the region back.
    png[2]->setPosition(cp->getPosition() + eng::Vec2(0, kMarkerAbove));
}

void MapManager::setbutton() {
    bool showNext = true, showPrevious = true;
    // Tested first, because in an unfinished chapter 1 the next case would hide only the next
    // button and leave a way to an earlier chapter.
    if (Save[0] == 1 && Save[1] <= kRows) showNext = showPrevious = false;
    else if (mapid == Save[0]) showNext = false;
    else if (mapid == 1) showPrevious = false;
    if (button01) button01->setVisible(showNext);
    if (button02) button02->setVisible(showPrevious);
}

void MapManager::nextChapter() {
    // Only the chapter on view moves; Save[0] still names the one the player has reached.
    mapid = setoperation("Add", mapid, 1, std::max(1, chapterCount()));
    Updata();
}

void MapManager::previousChapter() {
    mapid = setoperation("Sub", mapid, 1, std::max(1, chapterCount()));
    Updata();
}

eng::Vec2 MapManager::camera() const {
    const MapConfig* m = data_mapConfigs().find(Save[0]);
    if (!m || m->camera.empty()) return {};
    // Uses the reached chapter, not the one on view. The clamp lets region 6 of a finished chapter
    // take the last camera point when there are five.
    return m->camera[size_t(std::clamp(Save[1], 1, int(m->camera.size())) - 1)];
}

// --- the pointer tour --------------------------------------------------------------------

int MapManager::FindRegional(int chapter, int track, int level) const {
    const MapConfig* m = data_mapConfigs().find(chapter);
    if (!m) return 0;
    for (size_t r = 0; r < m->raidType.size() && r < size_t(kRows); ++r)
        if (m->raidType[r][size_t(track - 1)] == level) return int(r) + 1;
    return 0;
}

void MapManager::ActionsInit() {
    const eng::Vec2 starts[2] = {kPointer1Start, kPointer2Start};
    for (int i = 0; i < 2; ++i) {
        if (!png[size_t(i)]) continue;
        png[size_t(i)]->setPosition(starts[i]);
        png[size_t(i)]->stopAllActions();
    }
}

// Goes back to the lowest current level and scrolls there without moving the pointers.
void MapManager::Actions01(eng::ui::ScrollView* scrollView) {
    Indexes = 1;
    tourStep(scrollView, false);
}

void MapManager::Actions(eng::ui::ScrollView* scrollView) { tourStep(scrollView, true); }

void MapManager::tourStep(eng::ui::ScrollView* scrollView, bool pointers) {
    auto current = sortedCurrent();
    // A tour step that comes after the player stepped to an earlier chapter
    // leaves that chapter's caption (all done, no marker) as it stands.
    if (mapid == Save[0]) setfnt();
    int region = 0;
    Checkpoint* target = nullptr;
    // Skips current levels that are not on the chapter shown or have no place on the map. Indexes
    // is a member, so the next step goes on from the stop found here.
    for (; Indexes >= 1 && Indexes <= kTracks; ++Indexes) {
        auto [level, track] = current[size_t(Indexes - 1)];
        region = FindRegional(mapid, track, level);
        target = checkpoint(level);
        if (region && target && target->placed) break;
        region = 0;
    }
    if (!region) return;
    int track1 = SaveCheckpoint[0];
    // Track 1 stands at 1, 4, 7, 10 and so on, so the second stop joins the tour from level 7 and
    // the third from level 10.
    if ((Indexes >= 2 && track1 < 5) || (Indexes >= 3 && track1 < 10)) return;
    const MapConfig* m = chapterRecord(mapid);
    if (scrollView && m && size_t(region) <= m->camera.size())
        scrollView->scrollToPercentBothDirection(m->camera[size_t(region - 1)], 1, true);
    // The next step hangs on the second pointer's end callback, so without both pointers the tour
    // stops after this scroll.
    if (!pointers || !pointerActions_[0] || !pointerActions_[1]) return;
    eng::Vec2 at = target->getPosition();
    // The first pointer keeps its x of 700 and moves only to the target's height, while the second
    // goes to the target itself.
    pointerActions_[0]->Actions03(kPointer1Start, {kPointer1Start.x, at.y});
    std::weak_ptr<MapManager> self = weak_from_this();
    // The map may close while a pointer is moving, so the callback holds both weakly. If only the
    // scroll view is gone, the tour goes on without scrolling.
    std::weak_ptr<eng::Node> sv = scrollView ? scrollView->weak_from_this() : std::weak_ptr<eng::Node>();
    pointerActions_[1]->Actions03(kPointer2Start, at, [self, sv] {
        auto s = self.lock();
        if (!s) return;
        auto* view = dynamic_cast<eng::ui::ScrollView*>(sv.lock().get());
        s->Indexes += 1;
        if (s->Indexes > kTracks) {
            s->Indexes = 1;
            // After the third stop the view scrolls back to the first, and the tour ends because
            // this call moves no pointers.
            s->Actions01(view);
        } else {
            s->Actions(view);
        }
    });
}
