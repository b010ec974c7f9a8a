// Every layout the game ships reads without error, and holds every widget the
// code looks up in it. A screen that looks up more widgets adds its names here.
#include <deque>
#include <filesystem>
#include <set>

#include "UI/Dlg/DlgStarGame.hpp"
#include "UI/GameUIManager.hpp"
#include "UiGameFixture.hpp"
#include "engine/ui/layout_reader.hpp"
#include "engine/ui/widgets.hpp"

namespace {
// A path of names: each found below the one before it.
struct Lookup {
    // Segments are separated by '/'. A segment may lie at any depth under the match before it, so
    // a path can leave out the levels in between; the file needs no exact parent and child pair
    // for each slash.
    std::string path;
    // Any is the default, so an entry that gives only a path checks that the widget exists and
    // says nothing about its type. Name a kind where the code casts the widget, because a wrong
    // type then fails here and not in the screen.
    enum Kind { Any, Button, Text, Image, Bar } kind = Any;
};

// The table is a local static, built on the first call and handed out by reference, so callers can
// keep references into it. Each key is the layout's path relative to the asset root, in the same
// form that readLayout takes.
const std::map<std::string, std::vector<Lookup>>& lookups() {
    using L = Lookup;
    // A map holds one row per key, so a second row for a file already listed would not be merged
    // with the first: one of the two would silently go unchecked. Add new names to the existing
    // row. Containers are often listed before the widgets inside them, so that a missing container
    // is reported by its own short path.
    static const std::map<std::string, std::vector<Lookup>> t{
        {"CUI/game/dialog.json",
         {{"Image_1", L::Image}, {"Image_1/Image_17"}, {"Image_1/Image_17/Image_19"},
          {"Image_1/Image_17/Image_19/Label_44", L::Text}, {"Image_1/Image_17/Image_19/Image_39", L::Image},
          {"Image_1/Button_20", L::Button}, {"Image_1/Button_20/BitmapLabel_27", L::Text},
          {"Image_1/Button_25", L::Button}, {"Image_1/Button_25/BitmapLabel_30", L::Text}}},
        {"CUI/game/PromptBox.json",
         {{"Panel"}, {"Panel/Panel_3"}, {"Panel/Panel_3/Label", L::Text}, {"Panel/Panel_3/Label_Num", L::Text},
          {"Panel/Panel_3/Image", L::Image}, {"Image_1"}, {"Image_1/Button_20", L::Button},
          {"Image_1/Button_25", L::Button}}},
        {"CUI/game/BuyView.json",
         {{"Image_1"}, {"Image_1/Button_Left", L::Button}, {"Image_1/Button_Left/BitmapLabel", L::Text},
          {"Image_1/Button_Right", L::Button}, {"Image_1/Button_Right/BitmapLabel", L::Text},
          {"Image_1/Button_Clear", L::Button}, {"Image_1/Image"}, {"Image_1/Image/ImageBack"}}},
        {"CUI/game/SJPrompt.json",
         {{"Panel"}, {"Panel/Image_pro_up"}, {"Panel/Image_pro_up/Image_21"},
          {"Panel/Image_pro_up/Image_21/Label_mony", L::Text}, {"Panel/Image_pro_up/Image_22"},
          {"Panel/Image_pro_up/Image_22/Label_gold", L::Text}, {"Panel/Image_pro_up/Image_proIcon", L::Image},
          {"Panel/Image_pro_up/Image_proIcon/Label_pro_number", L::Text}, {"Panel/Image_pro_down"},
          {"Panel/Image_pro_down/Image_proIcon1"}, {"Panel/Image_pro_down/Image_proIcon1/Label_pro_name", L::Text},
          {"Panel/Image_pro_down/Image_proIcon1/Image_protypeIcon", L::Image},
          {"Panel/Image_pro_down/Image_proIcon2"}, {"Panel/Image_pro_down/Image_proIcon2/Label_pro_name", L::Text},
          {"Panel/Image_pro_down/Image_proIcon2/Image_protypeIcon", L::Image},
          {"Panel/Image_pro_down/Label_lock", L::Text}, {"Panel/Image_pro_down/Image_02"},
          {"Panel/Image_pro_down/Image_02/weapon_name", L::Text}, {"Button2", L::Button}, {"Button1", L::Button}}},
        {"CUI/game/Task.json",
         {{"Panel"}, {"Panel/ImageView_bg", L::Image}, {"Panel/ImageView_bg/Label1", L::Text},
          {"Panel/ImageView_bg/lab2", L::Text}, {"Panel/ImageView_bg/Label3", L::Text},
          {"Panel/ImageView_bg/ImageView_01"}, {"Panel/ImageView_bg/ImageView_01/gunname", L::Text},
          {"Panel/ImageView_bg/ImageView_01/Button_32", L::Button},
          {"Panel/ImageView_bg/ImageView_01/ImageView_02/Label_01", L::Text},
          {"Panel/ImageView_bg/ImageView_01/ImageView_03/Label_01", L::Text},
          {"Panel/ImageView_bg/ImageView_03", L::Image}, {"Panel/ImageView_bg/ImageView_04", L::Image},
          {"Panel/ImageView_bg/ImageView_05", L::Image}, {"Panel/ImageView_bg/ImageView_06", L::Image},
          {"Panel/ImageView_bg/ImageView_07", L::Image}, {"Panel/ImageView_bg/ImageView_08", L::Image},
          {"Panel/ImageView_bg/Button_02", L::Button}, {"Panel/ImageView_bg/Button_02/Label", L::Text},
          {"Panel/ImageView_bg/Button_02/BitmapLabel_21", L::Text},
          {"Panel/ImageView_bg/Button_02/BitmapLabel_37", L::Text}, {"Panel/ImageView_bg/Button_01", L::Button}}},
        {"CUI/game/Getready.json",
         {{"Panel/ImageView_01/ImageView_02/Label_01", L::Text}, {"Panel/ImageView_01/ImageView_03/Label_01", L::Text},
          {"Panel/ImageView_01/LabelBMFont_01", L::Text}, {"Panel/ImageView_01/ImageView_01/LoadingBar_01", L::Bar},
          {"Panel/ImageView_01/Button_03", L::Button}, {"Panel/ImageView_01/Button_04", L::Button},
          {"Panel/Button_Clear", L::Button}, {"Panel/ImageView_bg/Button_01", L::Button},
          {"Panel/ImageView_bg/ScrollView_10"}, {"Panel/ImageView_bg/ImageView_02/Button_01", L::Button},
          {"Panel/ImageView_bg/ImageView_02/Button_02", L::Button}, {"Panel/ImageView_bg/ImageView_02/Panel_37"},
          {"Panel/ImageView_bg/ImageView_02/ImageView_01/Label_01", L::Text},
          {"Panel/ImageView_bg/ImageView_02/ImageView_01/LabelBMFont_02", L::Text},
          {"Panel/ImageView_bg/ImageView_02/ImageView_01/Label_2726", L::Text},
          {"Panel/ImageView_bg/ImageView_03/ImageView_01/Label_01", L::Text},
          {"Panel/ImageView_bg/ImageView_03/ImageView_01/Button_01", L::Button},
          {"Panel/ImageView_bg/ImageView_03/ImageView_03/Label_01", L::Text},
          {"Panel/ImageView_bg/ImageView_03/ImageView_03/Button_01", L::Button},
          {"Panel/ImageView_bg/ImageView_03/ImageView_04/Button_31", L::Button},
          {"Panel/ImageView_bg/ImageView_03/ImageView_05", L::Image},
          {"Panel/ImageView_bg/ImageView_03/ImageView_05/Button_31_0", L::Button},
          {"Panel/ImageView_bg/ImageView_03/ImageView_05/Image_30"}, {"Panel/Panel_37/Image_38/ScrollView_39"},
          {"Panel/Panel_01/Label_01", L::Text}, {"Panel/Panel_01/Label_35", L::Text},
          {"Panel/Panel_01/Button_01", L::Button}, {"Panel/Panel_01/Button_01/ImageView_03", L::Image},
          {"Panel/Panel_01/Button_01/ImageView_04"}, {"Panel/Panel_30/gunName", L::Text},
          {"Panel/Panel_30/Button_31_0_1", L::Button}}},
        {"CUI/game/NewMonster.json", {{"Panel/Label_33", L::Text}, {"Panel/Panel_36"}}},
        {"CUI/game/SceneLoading.json", {{"Panel/Label", L::Text}}},
        {"CUI/game/Share.json",
         {{"Panel/Image_bg/Image_01/Label_percent", L::Text}, {"Panel/Image_bg/Image_01/Image_title", L::Image},
          {"Panel/Image_bg/Image_01/Label_percent1", L::Text}, {"Panel/Image_2"},
          {"Panel/Image_2/BitmapLabel_36", L::Text}}},
        {"CUI/bad.json",
         {{"bad_Panel", L::Image}, {"bad_Panel/bad_Button_Clear", L::Button}, {"bad_Panel/bad_Button_Catch", L::Button},
          {"bad_Panel/bad_Label_03", L::Text}}},
        {"CUI/game/StarGame.json",
         {{"Panel"}, {"Panel_side/Label_level", L::Text}, {"Panel_side/Label_target", L::Text},
          {"Panel_side/Label_score", L::Text}, {"Panel_side/Label_best", L::Text}, {"Panel_side/Label_money", L::Text},
          {"Panel_side/Button_bomb", L::Button}, {"Panel_side/Button_paint", L::Button},
          {"Panel_side/Button_rainbow", L::Button}, {"Panel_side/Panel_tips/Label_tips", L::Text},
          {"Panel_overlay"}, {"Panel_overlay/Panel_reward/Label_reward_left", L::Text},
          {"Panel_overlay/Panel_reward/Label_reward_bonus", L::Text},
          {"Panel_overlay/Image_banner/Label_banner_level", L::Text},
          {"Panel_overlay/Image_banner/Label_banner_target", L::Text}, {"Panel_overlay/Label_note", L::Text},
          {"Panel_overlay/Panel_pick/Button_colour1", L::Button}, {"Panel_overlay/Panel_pick/Button_colour5", L::Button},
          {"Panel_overlay/Panel_pick/Button_cancel", L::Button}}},
        {"CUI/game/MainUI.json",
         {{"Panel"}, {"Panel/Button_new", L::Button}, {"Panel/Button_continue", L::Button},
          {"Panel/Label_best", L::Text}}},
        {"CUI/game/Menu.json",
         {{"Panel/ImageView_01", L::Image}, {"Panel/ImageView_01/Button_01", L::Button},
          {"Panel/ImageView_01/Button_03", L::Button}, {"Panel/ImageView_01/Button_04", L::Button},
          {"Panel/ImageView_01/ImageView_02/Label_01", L::Text}, {"Panel/ImageView_01/ImageView_03/Label_01", L::Text},
          {"Panel/ImageView_01/LabelBMFont_01", L::Text}, {"Panel/ImageView_01/LoadingBar_01", L::Bar},
          {"Panel/ImageView_01/Button_Clear_0_1", L::Button}, {"Panel/Panel_Lift/Button_05", L::Button},
          {"Panel/Panel_Lift/Button_06", L::Button}, {"Panel/Panel_Lift/Button_07", L::Button},
          {"Panel/Panel_Right/Button_08", L::Button}, {"Panel/Panel_Right/Button_09", L::Button},
          {"Panel/Panel_Right/Button_10/Image/BitmapLabel", L::Text}, {"Panel/Panel_Lift/Button_05/Image", L::Image},
          {"Panel/Button_01/Image_1", L::Image}, {"Panel/Button_01/Image_3", L::Image}, {"Panel/Panel_4"},
          {"Panel/ScrollView_01"}, {"Panel/Panel_ScrollView/ImageView_bg", L::Image},
          {"Panel/Panel_ScrollView/Image", L::Image}, {"Panel/Panel_ScrollView/Button_11", L::Button},
          {"Panel/Panel_ScrollView/Image_1"}, {"Panel/Panel_ScrollView/Image_2"}, {"Panel/Panel_ScrollView/Image_3"},
          {"Panel/Image/Button_1", L::Button}, {"Panel/Image/Button_2", L::Button}, {"Panel/Image/Label", L::Text},
          {"Panel/Image_01", L::Image}, {"Panel/Button_MoreGames", L::Button},
          {"Panel/PanelSetter/Image_1_0_0/CheckBox_2"}, {"Panel/PanelSetter/Image_1_0_0/CheckBox_12"},
          {"Panel/PanelSetter/Image_1_0_0/Button_16", L::Button}}},
        {"CUI/game/LandingUI.json",
         {{"Panel/Image_1", L::Image}, {"Panel/Button_1", L::Button}, {"Panel/Button_2", L::Button}}},
        {"CUI/game/Loading.json", {{"Panel/Prent", L::Text}, {"Panel/Label_02", L::Text}}},
        {"CUI/game/Setter.json",
         {{"Panel/Button_Clear_0_1", L::Button}, {"Panel/Image_1_0/CheckBox_2"}, {"Panel/Image_1_0/CheckBox_12"}}},
        {"CUI/game/CJ_Lottery.json",
         {{"Panel/Button_Clear_0", L::Button}, {"Panel/ImageView_01_0/Button_04", L::Button},
          {"Panel/ImageView_01_0/Button_03", L::Button}, {"Panel/ImageView_01_0/ImageView_04", L::Image},
          {"Panel/ImageView_01_0/ImageView_02/Label_01", L::Text}, {"Panel/ImageView_01_0/LabelBMFont_01", L::Text},
          {"Panel/ImageView_01_0/ImageView_01/LoadingBar_01", L::Bar}, {"Panel/Panel_7/Panel_8"},
          {"Panel/Image_50/Button_52/Label_54", L::Text}, {"Panel/Image_50/Button_52_1/Image_55/Label_54", L::Text},
          {"Panel/Image_50/Button_36_0/Label_49", L::Text}, {"Panel/Image_3/ScrollView_179"},
          {"Panel/Image_3/Image_35/Label_46", L::Text}, {"Panel/Image_3/luckBg", L::Image},
          {"Panel/Image_3/Image_12/Image_12_0", L::Image}, {"Panel/Image_3/Image_12_01/Image_12_0", L::Image}}},
        {"CUI/game/RW_Assignment.json",
         {{"Panel/Image_BG/ScrollView"}, {"Panel/Image_6/Slider_01"}, {"Panel/Button_Clear", L::Button},
          {"Panel/Panel/Image/Label_1", L::Text}, {"Panel/Panel/Image/Label_3", L::Text},
          {"Panel/Panel/Image/Image", L::Image}, {"Panel/Panel/Image/Image_02/BitmapLabel", L::Text},
          {"Panel/Panel/Image/Button_01", L::Button}}},
        {"CUI/game/CJ_Achievement.json",
         {{"Panel/Button_Clear", L::Button}, {"Panel/ImageView_01/Button_03", L::Button},
          {"Panel/ImageView_01/Button_04", L::Button}, {"Panel/Image_1/CheckBox_01/Image/BitmapLabel", L::Text},
          {"Panel/Image_1/CheckBox_02"}, {"Panel/Image_2/Panel_2/Image_2/ListView"},
          {"Panel/Image_2/Panel_2/Image/Slider_01"}, {"Panel/Image_2/Panel_1/Image_414/ImageView_01/Label_01", L::Text},
          {"Panel/Image_2/Panel_1/Image_414/Image_210/LoadingBar_2960", L::Bar},
          {"Panel/Image_2/Panel_1/ImageView_2967/Label_01", L::Text},
          {"Panel/Image_2/Panel_1/Image_415/Image_494/Label", L::Text}, {"Panel/Image_2/Panel_3/Button", L::Button},
          {"Panel/Image_2/Panel_3/Image01", L::Image}, {"Panel/Image_2/Panel_3/Image_02/BitmapLabel", L::Text}}},
        {"CUI/game/DLPrompt.json", {{"Panel/ScrollView"}, {"Panel/Button_75", L::Button}}},
        {"CUI/game/Award.json",
         {{"Panel/Label_day", L::Text}, {"Panel/Label_mony", L::Text}, {"Panel/Image/Image_icon", L::Image}}},
        {"CUI/UpdateUIbg/UpdateUIbg.json",
         {{"Button_ok", L::Button}, {"Button_no", L::Button}, {"Label_loading", L::Text}, {"Loading", L::Bar}}},
    };
    return t;
}

// The first node of the name below n (not n itself: a widget may hold one of
// its own name), children before grandchildren, as the screens look them up.
eng::Node* below(eng::Node* n, const std::string& name) {
    // A breadth-first search: the queue holds nodes whose children are still to be looked at, and
    // n goes in without its own name being compared. The result is a plain pointer into the tree,
    // so the caller has to keep the root alive while using it.
    std::deque<eng::Node*> q{n};
    while (!q.empty()) {
        eng::Node* at = q.front();
        q.pop_front();
        for (auto& c : at->getChildren()) {
            // The name is compared when a child is discovered, not when it leaves the queue. If n
            // has children A and X, and A holds another X, the direct child X is returned, because
            // A's children are looked at only after all of n's. Among nodes of equal depth the
            // earlier branch wins.
            if (c->getName() == name) return c.get();
            q.push_back(c.get());
        }
    }
    // The queue ran empty, so no descendant has the name. The path walk below takes null as its
    // signal to stop.
    return nullptr;
}

// Tells whether the node can be used as the wanted kind. The casts also accept classes derived
// from the kind. A null node fails each named kind but passes Any, so the caller has to check for
// null first.
bool kindOk(eng::Node* n, Lookup::Kind k) {
    switch (k) {
        case Lookup::Button: return dynamic_cast<eng::ui::Button*>(n) != nullptr;
        case Lookup::Text: return dynamic_cast<eng::ui::Text*>(n) != nullptr;
        case Lookup::Image: return dynamic_cast<eng::ui::ImageView*>(n) != nullptr;
        case Lookup::Bar: return dynamic_cast<eng::ui::LoadingBar*>(n) != nullptr;
        // Any ends up here. A new kind added to the enum without a case of its own would also end
        // up here and be accepted for every node.
        default: return true;
    }
}
}  // namespace

// Adds nothing to the game fixture; the tests use its captured log, its window manager through
// ui(), and its frames() and seconds() to let game time pass.
class LayoutFilesTest : public UiGameFixture {};

// Armature exports sit beside the layouts under CUI/ and are read by the armature reader.
static bool isLayout(const std::filesystem::path& p) {
    // Only the name of the folder directly around the file counts. A file in CUI/Armature is
    // skipped, but one in a subfolder of CUI/Armature would be taken for a layout.
    std::string folder = p.parent_path().filename().string();
    return p.extension() == ".json" && folder != "Armature" && folder != "WQanimation";
}

// Layouts that are no window of their own: the tip dialog, the update screen,
// the login reward's day cell and the mercenary card.
static const std::set<std::string> kPartLayouts{"CUI/game/dialog.json", "CUI/UpdateUIbg/UpdateUIbg.json",
                                                "CUI/game/Award.json", "CUI/game/Head.json"};

// Compares two sets of paths: what the registry and the part list ask for, and what lies on disk.
// A new layout file therefore needs a registry row or an entry in kPartLayouts, and a removed one
// has to leave both.
TEST_F(LayoutFilesTest, EveryShippedLayoutReads) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(DORI_ASSET_DIR);
    // Starts from a copy of the part layouts and adds each window's layout. Being a set, it counts
    // a layout shared by several windows once.
    std::set<std::string> expected = kPartLayouts;
    for (auto& row : GameUIManager::registry()) expected.insert(row.layout);
    std::set<std::string> shipped;
    for (auto& e : fs::recursive_directory_iterator(root / "CUI")) {
        if (!isLayout(e.path())) continue;
        // generic_string writes forward slashes on every platform; with native separators the
        // paths would not equal the registry's spelling on Windows.
        std::string rel = fs::relative(e.path(), root).generic_string();
        // A failed read is recorded with the file's name and the loop goes on, so one run reports
        // all unreadable layouts. The path is still inserted afterwards, which keeps a broken file
        // from also showing up as a missing one.
        EXPECT_NO_THROW(eng::ui::readLayout(rel)) << rel;
        shipped.insert(rel);
    }
    // Every window's layout ships, and nothing ships that no window or part reads.
    EXPECT_EQ(shipped, expected);
    // Nothing a layout names is missing.
    logs->clear();
    // A second pass over the same files with the log emptied first, so the two checks below see
    // only lines from these reads. The reads are not wrapped here: a layout that throws ends the
    // test at this point.
    for (auto& e : fs::recursive_directory_iterator(root / "CUI"))
        if (isLayout(e.path())) eng::ui::readLayout(fs::relative(e.path(), root).generic_string());
    // Both checks look for pieces of the reader's log text. If the wording of those messages
    // changes, these strings have to change too, or the checks will pass without testing anything.
    EXPECT_FALSE(logs->contains("missing image")) << logs->joined();
    EXPECT_FALSE(logs->contains("bitmap font")) << logs->joined();
}

// Stricter than the path lookups: the main panel has to sit directly under the root, where a path
// lookup would also find it deeper down.
TEST_F(LayoutFilesTest, EveryRegistryLayoutHasItsPanel) {
    for (auto& row : GameUIManager::registry()) {
        auto root = eng::ui::readLayout(row.layout);
        // The choice goes by window name, not by file: buyView expects Image_1, mbad expects
        // bad_Panel and the other windows expect Panel. A new window whose layout has a
        // differently named top node needs its own case here.
        const char* panel = row.name == "buyView" ? "Image_1" : row.name == "mbad" ? "bad_Panel" : "Panel";
        EXPECT_TRUE(root->getChildByName(panel)) << row.layout << " has no direct child " << panel;
    }
}

// Reads each listed layout once and follows each path from the root, one segment at a time,
// through below().
TEST_F(LayoutFilesTest, EveryWidgetTheCodeLooksUpIsThere) {
    for (auto& [file, names] : lookups()) {
        auto root = eng::ui::readLayout(file);
        for (auto& l : names) {
            eng::Node* at = root.get();
            size_t start = 0;
            // For "Image_1/Button_20" the first round finds the slash at 7, looks up "Image_1" and
            // moves start to 8. The second round finds no slash, looks up "Button_20" and leaves.
            // The test of at stops the walk after a failed segment, since below() would
            // dereference a null node.
            while (at && start <= l.path.size()) {
                size_t slash = l.path.find('/', start);
                std::string part = l.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                // The walk never backtracks. If two nodes share a name, the search goes on only
                // under the first one found, even when just the second holds the next segment.
                at = below(at, part);
                // Leaves with at on the last segment's match. Without this, npos + 1 would wrap to
                // 0 and the walk would begin the path again.
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            // Stops the whole test at the first missing path, because the line after it calls
            // typeName() on the node. Later paths and files stay unchecked until this one is
            // found.
            ASSERT_TRUE(at) << file << ": no " << l.path;
            // A wrong kind does not stop the loop, so several of them can be reported in one run,
            // each with the type the layout really gave.
            EXPECT_TRUE(kindOk(at, l.kind)) << file << ": " << l.path << " is a " << at->typeName();
        }
    }
}

// Where the table checks names written down by hand, this test runs the real windows and reads the
// log for lookups that failed. It catches a name that was added to the code but not to the table.
TEST_F(LayoutFilesTest, ThePopupsLookUpNothingTheirLayoutsLack) {
    logs->clear();
    // All six windows are created before any of them is shown, so lookups made during creation are
    // logged as well.
    for (const char* w : {"CPromptBox", "buyView", "CSJPrompt", "mbad", "Game", "mainUI"}) ui().create_window(w);
    ui().show_window("CSJPrompt");
    ui().setshow_window("buyView", std::any());
    ui().show_window("Game");
    ui().show_window("mainUI");
    // The pointer is used without a check, so it relies on "Game" having been created in the loop
    // above.
    auto hud = ui().find_window_as<DlgStarGame>("Game");
    // These calls run parts of the screen beyond plain showing, so that the lookups made inside
    // them also reach the log. A new overlay or popup of this screen needs a call here to be
    // covered.
    hud->showTips();
    hud->Reward(3);
    hud->ready_go1(2, [] {});
    hud->UingSkillTpye2(300, 300);
    // Searches for the text logged for a failed lookup; the whole log is printed on failure, which
    // shows the names that were not found.
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
}

TEST_F(LayoutFilesTest, TheSpendingScreensLookUpNothingTheirLayoutsLack) {
    logs->clear();
    // Each window is created and shown in turn, and none is hidden again, so the later ones open
    // while the earlier ones are still up.
    for (const char* w : {"CWq", "CShop", "Mercenary"}) {
        ui().create_window(w);
        ui().show_window(w);
    }
    // Lets two frames run before the log is read, so lookups made in frame updates count too.
    frames(2);
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
}

TEST_F(LayoutFilesTest, TheScreensBeforeABattleLookUpNothingTheirLayoutsLack) {
    logs->clear();
    // These windows are shown without a create_window call first, unlike in the two tests above,
    // so this also covers the manager creating them on demand.
    for (const char* w : {"CTask", "CGetready", "CNewMonster", "CSceneLoading", "CShare", "CYBPrompt"})
        ui().show_window(w);
    // Gives delayed steps of these screens 1.5 seconds to run; a lookup made later than that would
    // not be seen here.
    seconds(1.5);
    EXPECT_FALSE(logs->contains("has no widget")) << logs->joined();
}
