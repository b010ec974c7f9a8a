/*
 * Steps through the guide by tapping its hole again and again, printing the state between taps
 * instead of asserting it, so the outcome is read from the output. The dump lambda reports the
 * guide's step, the money, the first lock, the open windows and where three CWq buttons lie.
 */
#include "GuideFixture.hpp"
#include <iostream>
class GuideDebug : public GuideFixture {};
TEST_F(GuideDebug, Step2) {
    auto dump = [&](const char* what) {
        auto wq = ui().find_window_as<DlgWq>("CWq");
        std::cout << what << " step " << step() << "." << subStep() << " money " << UserManager::instance().getMoney()
                  << " lock1 " << UserManager::instance().getLock()[0] << " windows " << shownText() << "\n";
        for (const char* p : {"Panel/Image_02/Button_01", "Panel/Image_02/Button_02", "Panel/Image_02/Button_04"}) {
            eng::Node* n = ui().find_widget("CWq", p);
            if (!n) { std::cout << p << " none\n"; continue; }
            // Takes the button's centre in world space, for comparison with the hole's origin
            // printed below.
            auto c = n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
            std::cout << "  " << p << " at " << c.x << "," << c.y << " vis " << n->isVisibleInTree() << "\n";
        }
        if (auto h = hole()) std::cout << "  hole " << h->origin.x << "," << h->origin.y << "\n";
    };
    tapHole(1.0);
    dump("after 1");
    tapHole(1.0);
    dump("after 2.1");
    for (int i = 0; i < 5; ++i) tapHole(1.0);
    dump("after 2");
    seconds(1.5);
    tapHole(1.6);
    tapHole(1.0);
    tapHole(1.0);
    std::cout << "after 5 " << shownText() << " step " << step() << "\n";
    logs->clear();
    // Stops as soon as CGame shows, or after 1200 frames if it never does.
    for (int i = 0; i < 1200 && !isShown("CGame"); ++i) frames(1);
    std::cout << "then " << shownText() << "\n" << logs->joined() << "\n";
}
