#pragma once
// The shared tip dialog `diale`: a dimmed layer whose message box slides down
// from above the screen, as a toast that leaves after one second (id -1) or
// as a question with OK and Cancel. Not a window: the hub menu makes the one
// instance, puts it on the UI layer at z 11 and keeps it with setDiale.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UI/WidgetFinder.hpp"
#include "UI/component/GUIbutton.hpp"
#include "engine/node.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widgets.hpp"

struct DiaTexts {
    DiaTexts(std::string t = "", std::optional<int> k = std::nullopt, std::optional<long long> a = std::nullopt,
             std::optional<std::string> log = std::nullopt)
        : text(std::move(t)), kind(k), amount(a), logUI(std::move(log)) {}
    std::string text;                     // [1]
    std::optional<int> kind;              // [2] the cost's item id
    std::optional<long long> amount;      // [3] the cost
    std::optional<std::string> logUI;     // usage-event row of the tip
};
struct DiaButtons {
    DiaButtons(std::optional<std::string> b1 = std::nullopt, std::function<void(int)> f1 = {},
               std::optional<std::string> b2 = std::nullopt, std::function<void(int)> f2 = {},
               std::optional<std::string> b3 = std::nullopt)
        : btn1(std::move(b1)), btn1Fun(std::move(f1)), btn2(std::move(b2)), btn2Fun(std::move(f2)), btn3(std::move(b3)) {}
    std::optional<std::string> btn1;  // OK label
    std::function<void(int)> btn1Fun;
    std::optional<std::string> btn2;  // Cancel label
    std::function<void(int)> btn2Fun;
    std::optional<std::string> btn3;  // OK label, only together with btn2
};

class Dialage : public eng::LayerColor {
public:
    static std::shared_ptr<Dialage> create(const std::string& name = "");
    // One instance made on the first call (nothing in the game calls it).
    static std::shared_ptr<Dialage> getInstance();
    Dialage();
    const char* typeName() const override { return "Dialage"; }

    bool ifShow = false;
    int id = 0;
    std::string tipText;
    std::optional<int> conSumeType;
    std::optional<long long> conSumeMout;
    std::function<void(int)> btn1Clalfunc, btn2Clalfunc;
    std::function<void(int)> callFunc;
    std::optional<std::string> logUI;

    void setCallFuncs(std::function<void(int)> handler) { callFunc = std::move(handler); }
    // Shows a tip; dropped while another is on screen.
    void setDiaDig(int id, const DiaTexts& texts, const std::optional<DiaButtons>& buttons = std::nullopt);
    void setInitDia();
    void hideShowDia(bool show);
    void initTouchEvent();
    // The button handlers (public for the console and tests).
    void pressOK();
    void pressCancel();

    eng::ui::WidgetPtr layout;
    std::shared_ptr<eng::ui::Widget> Image_1, Image_17, Image_19;
    std::shared_ptr<eng::ui::Text> Label_44;
    std::shared_ptr<eng::ui::ImageView> Image_39;
    std::shared_ptr<eng::ui::Button> Button_20, Button_25;
    std::shared_ptr<eng::ui::Text> BitmapLabel_27, BitmapLabel_30;
    eng::LabelPtr tipLabel;
    GUIbuttonPtr okButton, cancelButton;

private:
    void init();
    void slideIn();
    void slideOut();
    WidgetFinder finder_;
};

// The one shared instance (null until the hub menu makes it).
Dialage* diale();
void setDiale(std::shared_ptr<Dialage> d);
