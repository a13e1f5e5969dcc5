// The pointer, wheel, pulse and pause handling that the window and the browser page share, on a
// small live scene: a button with a label on it, a button the player cannot pay for, a drop-down list
// and a scroll view on one canvas.
#include "app/draw/front_end.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {
namespace {

using Phase = Input::Phase;

// Feeds pointer, wheel, pulse and pause events to a FrontEnd over a scene built in memory, and
// checks what it passes on to the game, what it holds and what it asks to shake. Pointer only
// answers whether an event is the game's; queueing it in the engine is left to the caller. Points
// are canvas units with y upwards, so the button at y 1700 is near the top. Time moves only
// through the engine's Frame, which the pulse test uses to age a press.
constexpr Vec2 kButton{200, 1700}, kLabel{230, 1710}, kUnaffordable{800, 1700}, kDropdown{540, 960},
    kScroll{540, 300}, kEmpty{900, 1200};

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<Scene>("tiny", 0);
        SceneObject& canvas = scene->CreateRoot("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.hasRect = true;
        canvas.rect.size = {Canvas::kWidth, Canvas::kHeight};
        // Puts the canvas's middle at half its size, so its lower left corner is the world's
        // origin and canvas points equal world points.
        canvas.transform.localPosition = {Canvas::kWidth / 2, Canvas::kHeight / 2, 0};

        SceneObject& button = Element(canvas, "Buy", kButton, 200, 100);
        button_ = &button.AddComponent<Button>();
        // A child of the button with an image of its own: a press at kLabel meets the label first,
        // yet must count as a press on "Buy".
        Element(button, "Label", kLabel, 60, 40);
        SceneObject& unaffordable = Element(canvas, "Unaffordable", kUnaffordable, 200, 100);
        unaffordable.AddComponent<Button>();
        auto& refusal = unaffordable.AddComponent<RefusedPressShake>();
        refusal.image = unaffordable.GetComponent<Image>();
        // Both names are set alike, so the refusal's condition holds from the start and a press on
        // this button shakes it.
        refusal.image->sprite = refusal.whenSprite = "price_grey";

        dropdown_ = &Element(canvas, "Language", kDropdown, 400, 80).AddComponent<Dropdown>();
        dropdown_->options = {"one", "two", "three"};

        SceneObject& view = Element(canvas, "List", kScroll, 400, 200);
        scroll_ = &view.AddComponent<ScrollView>();
        SceneObject& content = view.CreateChild("Content");
        content.hasRect = true;
        content.rect.size = {400, 600};
        scroll_->content = &content;

        EngineOptions options;
        // The store is kept in memory and the clock is moved by hand, so a run leaves no saved
        // data and does not depend on real time.
        options.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
        options.clock = std::make_shared<ManualClock>();
        engine_ = std::make_unique<Engine>(std::move(options));
        // The engine takes over the scene, but its objects stay where they are, so the pointers
        // kept above remain valid while this scene lives.
        engine_->SwitchScene(std::move(scene));
    }
    // A shown element with an image (so it catches presses), centred on a canvas point.
    static SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 centre, float w, float h) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        o.rect.size = {w, h};
        // The parent must already be placed, as the position is taken relative to its origin: the
        // label at (230, 1710) under the button at (200, 1700) gets (30, 10). Subtracting alone is
        // enough because no parent here is scaled or turned.
        const Vec3 origin = parent.WorldMatrix().Apply({0, 0, 0});
        o.transform.localPosition = {centre.x - origin.x, centre.y - origin.y, 0};
        o.AddComponent<Image>();
        return o;
    }
    // The name shaken last, or empty if none was since shaken_ was last cleared.
    std::string Shaken() const { return shaken_.empty() ? "" : shaken_.back(); }

    std::unique_ptr<Engine> engine_;
    Button* button_ = nullptr;
    Dropdown* dropdown_ = nullptr;
    ScrollView* scroll_ = nullptr;
    std::vector<std::string> shaken_;
    // Declared after shaken_, which its callback fills with the name of each object it is told to
    // shake.
    FrontEnd input_{[this](SceneObject& o) { shaken_.push_back(o.name); }};
};

TEST_F(FrontEndTest, DragsAndReleasesReachTheGameOnlyWhileAPressIsHeld) {
    struct Step {
        Phase phase;
        Vec2 at;
        bool toGame, heldAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"a press, a drag and a release on a button",
         {{Phase::Down, kButton, true, true}, {Phase::Move, kLabel, true, true}, {Phase::Up, kLabel, true, false}}},
        {"a press on nothing is still the game's (a tap on the world)",
         {{Phase::Down, kEmpty, true, true}, {Phase::Up, kEmpty, true, false}}},
        {"a drag or a release with nothing held goes nowhere",
         {{Phase::Move, kButton, false, false}, {Phase::Up, kButton, false, false}}},
        {"a second release after the first goes nowhere",
         {{Phase::Down, kButton, true, true}, {Phase::Up, kButton, true, false}, {Phase::Up, kButton, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new front end for each case, so a press left held by one cannot change the next.
        FrontEnd input([](SceneObject&) {});
        for (const Step& s : c.steps) {
            EXPECT_EQ(input.Pointer(*engine_, s.phase, s.at), s.toGame);
            EXPECT_EQ(input.Held(), s.heldAfter);
        }
    }
}

TEST_F(FrontEndTest, ADropDownListTakesThePressThatOpensChoosesOrClosesIt) {
    struct Case {
        const char* name;
        bool expanded;
        Vec2 press;
        int value;  // afterwards
        bool expandedAfter, toGame;
    };
    // Values count from 0, so the third row is 2. The closed list's box spans 340 to 740 across
    // and 920 to 1000 in height, which puts the press at (700, 690) below it, among the open rows.
    const std::vector<Case> cases{
        {"a press on the closed list opens it", false, kDropdown, 0, true, false},
        {"a press on the third row chooses it", true, {700, 690}, 2, false, false},
        {"a press beside the open list closes it unchanged", true, kButton, 0, false, false},
        {"a press elsewhere with the list closed goes to the game", false, kButton, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one list, so both its value and its open state are put back first.
        dropdown_->value = 0;
        dropdown_->expanded = c.expanded;
        FrontEnd input([](SceneObject&) {});
        EXPECT_EQ(input.Pointer(*engine_, Phase::Down, c.press), c.toGame);
        EXPECT_EQ(input.Held(), c.toGame) << "a press a list took leaves nothing held";
        EXPECT_EQ(dropdown_->value, c.value);
        EXPECT_EQ(dropdown_->expanded, c.expandedAfter);
    }
}

TEST_F(FrontEndTest, AnUnaffordablePressShakesAndAPulseShakesTheButtonPressedLately) {
    input_.Pointer(*engine_, Phase::Down, kButton);
    EXPECT_EQ(Shaken(), "") << "a button the player can pay for does not shake on a press";
    input_.Pointer(*engine_, Phase::Up, kButton);
    engine_->Frame(0.5f);
    input_.Pulse(*engine_);
    EXPECT_EQ(Shaken(), "Buy") << "half a second after the press";
    // Shaken would otherwise still report the "Buy" of the pulse before.
    shaken_.clear();
    // Together with the earlier half second this makes 1.2 seconds since the press, too long ago
    // for a pulse to shake the button.
    engine_->Frame(0.7f);
    input_.Pulse(*engine_);
    EXPECT_EQ(Shaken(), "") << "more than a second after the press";

    input_.Pointer(*engine_, Phase::Down, kUnaffordable);
    // The shake comes with the press itself; no pulse or frame is needed.
    EXPECT_EQ(Shaken(), "Unaffordable");
    input_.Pointer(*engine_, Phase::Up, kUnaffordable);

    // A press the game holds (queued, taken by a frame) is what a pulse shakes however long it lasts.
    ASSERT_TRUE(input_.Pointer(*engine_, Phase::Down, kLabel));
    // Queued by hand, as the front end does not do it. The next frame takes the press, and
    // AfterFrame must follow that frame for the front end to see what the game holds.
    engine_->GetInput().Queue(Phase::Down, kLabel);
    engine_->Frame(0.1f);
    input_.AfterFrame(*engine_);
    // Well past the one second limit, so only the hold can explain the shake expected below.
    engine_->Frame(3.0f);
    shaken_.clear();
    input_.Pulse(*engine_);
    EXPECT_EQ(Shaken(), "Buy");
}

TEST_F(FrontEndTest, TheWheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    struct Case {
        const char* name;
        Vec2 at;
        float dy, offsetAfter;
    };
    // The content is 400 taller than the view: it moves 200 each way from the middle.
    const std::vector<Case> cases{
        {"down a little", kScroll, 80, 80},
        {"past the end", kScroll, 1000, 200},
        {"up past the start", kScroll, -1000, -200},
        {"elsewhere nothing scrolls", kButton, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scrolling adds to the present offset, so each case starts from the middle: 80 then gives
        // 80, while 1000 stops at 200.
        scroll_->content->SetAnchoredPosition({0, 0});
        input_.Wheel(*engine_, c.at, c.dy);
        EXPECT_FLOAT_EQ(scroll_->content->AnchoredPosition().y, c.offsetAfter);
    }
}

TEST_F(FrontEndTest, WhilePausedNothingReachesTheGameAndAHeldPressIsLetGo) {
    int pauses = 0;
    const auto pause = [&](bool paused) {
        ++pauses;
        engine_->SetPaused(paused);
    };
    ASSERT_TRUE(input_.Pointer(*engine_, Phase::Down, kButton));
    // SetPaused answers whether the state changed, and runs the callback only when it did; the
    // counter tells the two apart.
    EXPECT_FALSE(input_.SetPaused(*engine_, false, pause)) << "already running";
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(input_.SetPaused(*engine_, true, pause));
    EXPECT_EQ(pauses, 1);
    // Pausing drops the press made above, so its release would no longer reach the game.
    EXPECT_FALSE(input_.Held());
    EXPECT_FALSE(input_.Pointer(*engine_, Phase::Down, kButton));
    input_.Wheel(*engine_, kScroll, 80);
    EXPECT_FLOAT_EQ(scroll_->content->AnchoredPosition().y, 0);
    EXPECT_FALSE(input_.SetPaused(*engine_, true, pause));
    EXPECT_TRUE(input_.SetPaused(*engine_, false, pause));
    EXPECT_EQ(pauses, 2);
    EXPECT_TRUE(input_.Pointer(*engine_, Phase::Down, kButton));
}

TEST_F(FrontEndTest, AnElementsBoxIsItsRectOnTheScreen) {
    struct Case {
        const char* name;
        int width, height;  // drawable pixels
        float pixelsPerUnit;
        std::string answer;
    };
    // The button is 200 x 100 canvas pixels centred on (200, 1700): 100..300 across, 170..270 down.
    const std::vector<Case> cases{
        {"the canvas's own size", 1080, 1920, 1, "ok [100.0,170.0,200.0,100.0]"},
        {"half the size", 540, 960, 1, "ok [50.0,85.0,100.0,50.0]"},
        {"a wider window centres the canvas", 1280, 1920, 1, "ok [200.0,170.0,200.0,100.0]"},
        {"two pixels a point", 1080, 1920, 2, "ok [50.0,85.0,100.0,50.0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrontEnd::RectAnswer(button_->Object(), ViewMapping::Fit(c.width, c.height), c.pixelsPerUnit), c.answer);
    }
    // Created without a rect, so it has no box, and the answer names it by its path instead.
    SceneObject& plain = engine_->ActiveScene()->CreateRoot("Speaker");
    EXPECT_EQ(FrontEnd::RectAnswer(plain, ViewMapping::Fit(1080, 1920)), "error /Speaker is not an interface element");
}

TEST(FrontEndStepTest, AFramesGameTimeIsItsMeasuredTimeUpToATenthOfASecond) {
    // Below zero becomes 0 and above 0.1 becomes 0.1, so a stall of 2.5 seconds moves the game on
    // by a tenth only.
    const std::vector<std::pair<float, float>> cases{{0.016f, 0.016f}, {0.1f, 0.1f}, {2.5f, 0.1f}, {-0.01f, 0}};
    for (auto [measured, step] : cases) EXPECT_FLOAT_EQ(FrontEnd::GameStep(measured), step) << measured;
}

}  // namespace
}  // namespace hl
