// The laboratory screen laid out as the window lays it out, with the window's own fonts, in the
// states a player meets: no shown text runs out of its box and no two shown texts or buttons lie over
// each other unless a modal panel is drawn over the rest. The states play on the real scenes and
// content, so panels added later are checked as they come.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/draw/layout_check.h"
#include "app/draw/scene_walk.h"
#include "app/desktop/text_cache.h"
#include "app/host/content_check.h"
#include "app/host/host.h"
#include "platform/scene/content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/text_catalog.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Texts measured by the window's fonts; sprites need no pixels to be laid out, only their sizes.
class MeasuringSources : public DrawSources {
public:
    explicit MeasuringSources(Fonts& fonts) : fonts_(fonts) {}
    // Borrowed and left null by the fixture tests, in which case Sprite answers 128 x 128 for any
    // name.
    const nlohmann::json* recipes = nullptr;

    // Looks the name up in the recipes and takes its width and height from a two-element "size"
    // array. A missing name, a missing size or an array of another length keeps the default 128 x
    // 128, so a sprite always gets a box.
    DrawTexture Sprite(const std::string& name) override {
        int w = 128, h = 128;
        if (recipes && recipes->contains(name)) {
            const nlohmann::json& r = (*recipes)[name];
            if (r.contains("size") && r["size"].is_array() && r["size"].size() == 2) {
                w = r["size"][0].get<int>();
                h = r["size"][1].get<int>();
            }
        }
        // Sprites all share the address of picture_, so only the width and height tell them apart.
        return {&picture_, 1, w, h, 0};
    }
    // Takes its numbers from Measure, so a label that is drawn and one that is only measured can't
    // differ in size. When measuring fails it returns false and leaves out untouched.
    bool Label(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align, DrawLabel& out) override {
        LabelSize size;
        if (!Measure(text, pixelSize, bold, wrapPixels, size)) return false;
        out.width = size.width;
        out.height = size.height;
        out.lines = size.lines;
        out.lineSkip = size.lineSkip;
        out.ink = {&ink_, 2, size.width, size.height, 0};
        return true;
    }
    bool Measure(const std::string& text, int pixelSize, bool bold, int wrapPixels, LabelSize& out) override {
        return MeasureLabel(fonts_.LayOut(text, pixelSize, bold, wrapPixels), out);
    }

private:
    // Held by reference, so the Fonts must outlive this object; in these tests it is the suite's
    // shared fonts_.
    Fonts& fonts_;
    int picture_ = 0, ink_ = 0;
};

// The fonts open once for the whole program.
class LayoutTest : public ::testing::Test {
protected:
    // Googletest calls this once before the first test of a suite, and each fixture derived from
    // this one that has tests is a suite of its own. SDL_ttf has to be initialised before a font
    // can be opened, hence the order.
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts_ = new Fonts;
        std::string error;
        ASSERT_TRUE(fonts_->Open(error)) << error;
    }
    // The fonts go before TTF_Quit, because a font must not be closed once SDL_ttf has shut down.
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
        TTF_Quit();
    }

    // The faults of a scene in a window of `screen` pixels (540 x 960 unless told), each as one line,
    // checked with `rules` (none unless told).
    static std::vector<std::string> Faults(const Scene* scene, const nlohmann::json* recipes, size_t* texts = nullptr,
                                           Vec2 screen = {540, 960}, bool phoneRules = false) {
        MeasuringSources sources(*fonts_);
        sources.recipes = recipes;
        SceneWalk walk(sources);
        std::vector<LaidOutElement> elements;
        walk.RecordLayout(&elements);
        DrawList list;
        const Vec2 canvas = scene ? scene->CanvasSize() : Vec2{Canvas::kWidth, Canvas::kHeight};
        const ViewMapping view =
            ViewMapping::FitCanvas(static_cast<int>(screen.x), static_cast<int>(screen.y), canvas);
        walk.Build(scene, view, list);
        std::vector<std::string> lines;
        const LayoutRules rules = phoneRules ? LayoutRules::Phone(view) : LayoutRules{};
        for (const LayoutFault& f : FindLayoutFaults(elements, rules)) lines.push_back(f.message);
        if (texts) *texts = static_cast<size_t>(std::count_if(elements.begin(), elements.end(),
                                                              [](const LaidOutElement& e) { return e.isText; }));
        return lines;
    }

    static Fonts* fonts_;
};

Fonts* LayoutTest::fonts_ = nullptr;

// Starts each line with a line break and two spaces, so the result can follow a message directly.
// An empty list gives an empty string, which the modal test compares against.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "\n  " + l;
    return all;
}

// ---------------------------------------------------------------------------------------------
// The check on a small scene made to break it

class LayoutFixture : public LayoutTest {
protected:
    SceneObject& AddCanvas() {
        SceneObject& o = scene_->CreateRoot("Canvas");
        o.AddComponent<Canvas>();
        o.hasRect = true;
        o.rect.size = {Canvas::kWidth, Canvas::kHeight};
        o.transform.localPosition = {Canvas::kWidth / 2, Canvas::kHeight / 2, 0};
        return o;
    }
    static SceneObject& AddElement(SceneObject& parent, const std::string& name, float cx, float cy, float w, float h) {
        SceneObject& o = parent.CreateChild(name);
        o.hasRect = true;
        o.rect.size = {w, h};
        const Vec3 origin = parent.WorldMatrix().Apply({0, 0, 0});
        o.transform.localPosition = {cx - origin.x, cy - origin.y, 0};
        return o;
    }
    static Text& AddText(SceneObject& parent, const std::string& name, const std::string& words, float cx, float cy,
                         float w, float h) {
        Text& t = AddElement(parent, name, cx, cy, w, h).AddComponent<Text>();
        t.text = words;
        t.fontSize = 40;
        return t;
    }
    std::vector<std::string> Check(Vec2 screen = {540, 960}, bool phoneRules = false) {
        EngineOptions options;
        options.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
        options.clock = std::make_shared<ManualClock>();
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->SetScreenSize(screen.x, screen.y);
        engine_->SwitchScene(std::move(scene_));
        return Faults(engine_->ActiveScene(), nullptr, nullptr, screen, phoneRules);
    }

    void NewFixture() {
        engine_.reset();
        scene_ = std::make_unique<Scene>("fixture", 0);
    }

    // Owned here only while a test builds it; Check passes it on to the engine.
    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>("fixture", 0);
    std::unique_ptr<Engine> engine_;
};

// Buy covers x 390 to 690 and Upgrade 550 to 850, so they share 140 canvas pixels at the same
// height. Apart ends at y 460 while the others begin at 900, so it must add no fault.
TEST_F(LayoutFixture, OverlappingButtonsAreNamedWithTheirBoxes) {
    SceneObject& canvas = AddCanvas();
    AddElement(canvas, "Buy", 540, 960, 300, 120).AddComponent<Button>();
    AddElement(canvas, "Upgrade", 700, 960, 300, 120).AddComponent<Button>();
    AddElement(canvas, "Apart", 540, 400, 300, 120).AddComponent<Button>();
    const std::vector<std::string> faults = Check();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    // 300 x 120 canvas pixels are 150 x 60 window pixels at 540 x 960.
    EXPECT_EQ(faults[0], "/Canvas/Upgrade [275,450,150,60] overlaps /Canvas/Buy [195,450,150,60]");
}

// A text that runs out of its box is a fault, and so is one a best fit had to cut short with an
// ellipsis (a player reads half a word); one that shrinks to fit is not.
TEST_F(LayoutFixture, ATextRunningOutOfItsBoxOrCutShortIsAFaultUnlessItFitsItself) {
    SceneObject& canvas = AddCanvas();
    AddText(canvas, "Price", "319.20K DNA", 540, 1500, 120, 50);
    Text& fitted = AddText(canvas, "Balance", "999999973.21ae", 540, 1000, 160, 50);
    fitted.bestFit = true;
    fitted.minFontSize = 10;
    Text& cut = AddText(canvas, "Claim", "Claim 5 bonuses now", 540, 500, 160, 50);
    cut.bestFit = true;
    cut.minFontSize = 36;
    const std::vector<std::string> faults = Check();
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    EXPECT_EQ(faults[0].rfind("the text of /Canvas/Price [", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find("runs out of its box [240,198,60,25]"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[1], "the text of /Canvas/Claim \"Claim 5 bonuses now\" is cut short to fit its box [230,698,80,25]");
}

// The same boxes are checked twice, with and without a Modal on the panel, so the component alone
// decides whether Tap over Close is a fault.
TEST_F(LayoutFixture, AModalPanelLiesOverTheRestOfItsCanvasWhereverItStands) {
    SceneObject& canvas = AddCanvas();
    SceneObject& panel = AddElement(canvas, "Panel", 540, 960, 800, 800);
    panel.AddComponent<Modal>();
    panel.AddComponent<Image>();
    AddElement(panel, "Close", 540, 960, 200, 100).AddComponent<Button>();
    // Listed after the panel, so without the modal it would be drawn over it.
    AddElement(canvas, "Tap", 540, 960, 300, 300).AddComponent<Button>();
    EXPECT_EQ(Joined(Check()), "");

    // The fault the check exists for: a button drawn over a shown panel.
    NewFixture();
    SceneObject& canvas2 = AddCanvas();
    // No Modal this time. The panel has only an Image, so Tap lying over the panel itself isn't
    // reported, and the overlap with Close remains as the single fault.
    SceneObject& plain = AddElement(canvas2, "Panel", 540, 960, 800, 800);
    plain.AddComponent<Image>();
    AddElement(plain, "Close", 540, 960, 200, 100).AddComponent<Button>();
    AddElement(canvas2, "Tap", 540, 960, 300, 300).AddComponent<Button>();
    const std::vector<std::string> faults = Check();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0], "/Canvas/Tap [195,405,150,150] overlaps /Canvas/Panel/Close [220,455,100,50]");
}

// A hidden spot (a button that draws nothing) may lie over a label, never over another control; a
// button with a picture over a label is a fault as before.
TEST_F(LayoutFixture, AHiddenSpotMayLieOverALabelButNotOverAControl) {
    struct Case {
        const char* name;
        bool clear, overButton, fault;
    };
    const std::vector<Case> cases{
        {"a clear spot over a label", true, false, false},
        {"a clear spot over a button", true, true, true},
        {"a drawn button over a label", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFixture();
        SceneObject& canvas = AddCanvas();
        if (c.overButton) {
            AddElement(canvas, "Under", 540, 960, 200, 100).AddComponent<Button>();
        } else {
            AddText(canvas, "Under", "1.00x", 540, 960, 200, 100);
        }
        SceneObject& spot = AddElement(canvas, "Spot", 540, 960, 200, 100);
        spot.AddComponent<Image>().color = {1, 1, 1, c.clear ? 0.0f : 1.0f};
        spot.AddComponent<Button>();
        const std::vector<std::string> faults = Check();
        if (!c.fault) {
            EXPECT_EQ(Joined(faults), "");
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_EQ(faults[0].rfind("/Canvas/Spot [220,455,100,50] overlaps /Canvas/Under [", 0), 0u) << faults[0];
        }
    }
}

// A tap number rising from the tap button is a text like any other: over a control it is a fault,
// unless the fly-outs' mask has already cut it away (its column ends below the controls above).
TEST_F(LayoutFixture, ATapNumberOverAControlIsAFaultUnlessItsMaskCutsItAway) {
    struct Case {
        const char* name;
        float maskTop;  // canvas y of the mask's upper edge (y up)
        bool fault;
    };
    const std::vector<Case> cases{
        {"the number inside its column, over the button", 1500, true},
        {"the column ends below the button", 1100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFixture();
        SceneObject& canvas = AddCanvas();
        SceneObject& tech = AddElement(canvas, "Tech", 900, 1200, 210, 122);
        tech.AddComponent<Image>();
        tech.AddComponent<Button>();
        SceneObject& column = AddElement(canvas, "IconPanel", 540, c.maskTop / 2, 1080, c.maskTop);
        column.AddComponent<Mask>();

        SceneObject& icon = AddElement(column, "TapDna", 900, 1150, 70, 70);
        icon.AddComponent<Image>().raycastTarget = false;
        AddText(icon, "Amount", "12.5K", 900, 1210, 240, 56);
        const std::vector<std::string> faults = Check();
        if (!c.fault) {
            EXPECT_EQ(Joined(faults), "");
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(faults[0].find("/Canvas/IconPanel/TapDna/Amount"), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find("/Canvas/Tech "), std::string::npos) << faults[0];
        }
    }
}

// At 390 x 844 the canvas is 1080 x 2337 and a reference pixel is 390 / 1080 of a window pixel: a
// thumb needs 44 x 44 (122 reference pixels), an eye 12 px text (33).
TEST_F(LayoutFixture, APhoneNamesASmallButtonAndASmallTextButNotASmallPictureOnABigHitArea) {
    struct Case {
        const char* name;
        float buttonSize, hitAreaSize, fontSize;
        std::string fault;  // what the one fault says, or empty
    };
    const std::vector<Case> cases{
        {"thumb-sized and readable", 130, 0, 40, ""},
        {"a 30 px button", 83, 0, 40, "the button /Canvas/Buy is pressed on [180,332,30,30], less than 44 x 44 for a thumb"},
        {"a 9 px text", 130, 0, 25, "the text of /Canvas/Label is drawn at 9 px, less than 12 px"},
        {"a small picture in a big hit area", 83, 130, 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFixture();
        SceneObject& canvas = AddCanvas();
        SceneObject& buy = AddElement(canvas, "Buy", 540, 1168, c.buttonSize, c.buttonSize);
        buy.AddComponent<Button>();
        buy.AddComponent<Image>();
        if (c.hitAreaSize > 0) {
            SceneObject& area = AddElement(buy, "HitArea", 540, 1168, c.hitAreaSize, c.hitAreaSize);
            area.AddComponent<Image>().color = {1, 1, 1, 0};
        }
        Text& label = AddText(canvas, "Label", "Buy", 540, 600, 400, 100);
        label.fontSize = static_cast<int>(c.fontSize);
        const std::vector<std::string> faults = Check({390, 844}, true);
        if (c.fault.empty()) {
            EXPECT_EQ(Joined(faults), "");
        } else {
            ASSERT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_EQ(faults[0], c.fault);
        }
    }
}

// A taller phone keeps the top bar at the top and the tabs at the bottom: an element anchored to an
// edge of a filling group stays that far from the edge, and a filling dim covers the whole screen.
TEST_F(LayoutFixture, AnchoredElementsFollowTheEdgesOfATallerCanvas) {
    SceneObject& canvas = AddCanvas();
    SceneObject& group = AddElement(canvas, "Group", 540, 960, 1080, 1920);
    group.rect.fill = true;
    SceneObject& top = AddElement(group, "Top", 540, 1840, 1080, 160);
    top.rect.anchored = true;
    top.rect.anchor = {0.5f, 1};
    top.transform.localPosition = {0, -80, 0};
    top.AddComponent<Button>();
    SceneObject& bottom = AddElement(group, "Bottom", 540, 100, 1080, 200);
    bottom.rect.anchored = true;
    bottom.rect.anchor = {0.5f, 0};
    bottom.transform.localPosition = {0, 100, 0};
    bottom.AddComponent<Button>();
    SceneObject& dim = AddElement(canvas, "Dim", 540, 960, 1080, 1920);
    dim.rect.fill = true;
    EXPECT_EQ(Joined(Check({390, 844})), "");
    Scene& scene = *engine_->ActiveScene();
    EXPECT_EQ(scene.CanvasSize().y, 2337);
    const ViewMapping view = ViewMapping::FitCanvas(390, 844, scene.CanvasSize());
    struct Case {
        const SceneObject* object;
        float top, bottom;  // window pixels
    };
    for (const Case& c : std::vector<Case>{{&top, 0, 58}, {&bottom, 772, 844}, {&dim, 0, 844}}) {
        SCOPED_TRACE(c.object->name);
        const Vec3 centre = c.object->WorldPosition();
        const float half = c.object->rect.size.y / 2;
        EXPECT_NEAR(view.ToWindow({centre.x, centre.y + half}).y, c.top, 1);
        EXPECT_NEAR(view.ToWindow({centre.x, centre.y - half}).y, c.bottom, 1);
    }
}

TEST_F(LayoutFixture, ABestFitLabelShrinksThenCutsWithAnEllipsis) {
    MeasuringSources sources(*fonts_);
    SceneWalk walk(sources);
    struct Case {
        const char* name;
        std::string text;
        int pixels, minPixels;
        float width, height;
        bool shrinks, cut;
    };
    const std::vector<Case> cases{
        {"fits as it is", "3.64", 20, 10, 200, 30, false, false},
        {"shrinks to fit", "207.05 / Tap", 30, 10, 120, 40, true, false},
        {"too tall for its box", "12", 40, 10, 200, 20, true, false},
        {"cut at the smallest size", "Claim 5 bonuses", 30, 28, 120, 40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneWalk::Fitted fit = walk.FitLabel(c.text, c.pixels, c.minPixels, false, c.width, c.height);
        EXPECT_EQ(fit.pixels < c.pixels, c.shrinks) << fit.pixels;
        EXPECT_GE(fit.pixels, c.minPixels);
        EXPECT_EQ(fit.text != c.text, c.cut) << fit.text;
        if (c.cut) {
            EXPECT_EQ(fit.text.substr(fit.text.size() - 3), "\u2026");
        }
        LabelSize size;
        ASSERT_TRUE(sources.Measure(fit.text, fit.pixels, false, 0, size));
        EXPECT_LE(size.width, c.width);
        EXPECT_LE(fit.pixels, c.height);
    }
}

// ---------------------------------------------------------------------------------------------
// The real laboratory

// One screen a player meets: how to reach it from a fresh install, with host commands and direct
// changes to the scene.
struct ScreenState {
    std::string name;
    std::vector<std::string> commands;
    std::vector<std::string> shown{};  // what the state is about, which must be shown in it
};

// Every seven-part animal's parts one short of their targets in slot 1, and a fortune to buy them.
const std::vector<std::string> kAlmostComplete{
    "pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
    "pref set CatContainerCloseToComplete int 1", "pref set CatContainerHead int 29", "pref set CatContainerWhiskers int 34",
    "pref set CatContainerBody int 39", "pref set CatContainerWings int 44", "pref set CatContainerStripes int 49",
    "pref set CatContainerStinger int 54", "pref set CatContainerPaws int 59", "wait 2", "frames 3",
    "set @Money.money 1e12", "frames 1"};

// Takes the first list by value and appends to that copy, so the shared constants stay unchanged
// and calls can be nested.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two presses in the middle of the 1080 x 1920 canvas, with frames run after each release so that
// the second press is a separate one.
const std::vector<std::string> kIntroduced{"wait 2", "frames 2", "pointer down 540 960", "pointer up 540 960", "frames 2",
                                           "pointer down 540 960", "pointer up 540 960", "frames 2"};
// Clicks the same button twice and waits 4.6 after each click. The last wait of 1 takes it past
// the state "the first box after both spins", which stops just before it.
const std::vector<std::string> kFirstBoxDone{"click @BoxSelector/SelectButton", "wait 4.6",
                                             "click @BoxSelector/SelectButton", "wait 4.6", "wait 1", "frames 2"};
// One click for each of the seven parts is enough only after kAlmostComplete, which leaves each
// part one short and sets the money to pay for them.
const std::vector<std::string> kCompleted{
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Head/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Whiskers/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Body/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Wings/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Stripes/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Stinger/BuyButton",
    "click /Canvas/Characters/SlotPanel1/Holder/CatContainer/Paws/BuyButton", "frames 3"};

std::vector<ScreenState> States() {
    const auto lab = Then(kIntroduced, kFirstBoxDone);
    std::vector<ScreenState> states{
        {"the first box", kIntroduced},
        {"the first box after both spins", Then(kIntroduced, {"click @BoxSelector/SelectButton", "wait 4.6",
                                                              "click @BoxSelector/SelectButton", "wait 4.6"})},
        {"the laboratory fresh", lab},
        {"after the first purchase", Then(lab, {"click /Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton", "frames 2"})},
        {"a completed slot", Then(Then(kAlmostComplete, kCompleted), {"wait 3", "frames 2"})},
        // Back after 26 hours: the offline earnings with the note that the time away passed a day.
        {"back after 26 hours", Then(lab, {"click /Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton", "wait 1", "pause",
                                           "clock advance 93600", "relaunch", "wait 4", "frames 2"})},
        // The triple-income offer arrives after a minute, beside the reward buttons.
        {"the triple-income offer arrived", Then(lab, {"wait 65", "frames 2"})},
        // Halfway on its way in from the right edge, and then running with its time below its x3.
        {"the triple-income offer arriving", Then(lab, {"wait 61.6", "frames 2"})},
        {"the triple income running", Then(lab, {"wait 65", "call @Multipilier.SetMultipilerToX3", "frames 2"}),
         {"/Canvas/Boosts/MultipilierPanel/MultButton/X3Running/Time"}},
        // The reward buttons' notes all at once: spins waiting on the wheel, the free DNA claim away,
        // the five instant diamonds claimed.
        {"the reward notes", Then(lab, {"wait 31", "pref set Spin int 12",
                                        "call @InstantDna.AddMoney 150", "set @InstantDiamond.watchingAds 5", "frames 2"})},
    };
    // The tap numbers rising from the tap button, a third of a second after a burst of taps, through
    // the column above it (a completed slot, so that a tap pays and the numbers are figures).
    states.push_back({"the tap numbers rising",
                      Then(Then(Then(kAlmostComplete, kCompleted), {"wait 3"}),
                           {"click /Canvas/Taps/TapButton", "frames 5", "click /Canvas/Taps/TapButton", "frames 5",
                            "click /Canvas/Taps/TapButton", "frames 10"})});
    // Each boost's offer slid in over its dim, as its button or professor opens it.
    for (const char* offer : {"Tapx3", "AutoTap", "AutoUpgrade", "ProfessorTube", "ProffesorGift"})
        states.push_back({std::string("the offer of ") + offer,
                          Then(lab, {std::string("call @") + offer + ".OpenPanel", "wait 1", "frames 2"})});
    // The auto-upgrade button, shown once the tutorial's tap step is done, at each corner of the area
    // it wanders over and halfway along each side: clear of the room buttons, the tap power caption,
    // the slot tabs and every other control.
    const std::string buy = "click /Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton";
    const std::string tap = "click /Canvas/Taps/TapButton";
    const std::string autoUpgrade = "/Canvas/Boosts/BoostButtons/AutoUpgrade";
    for (const char* point : {"[-700,-200]", "[-450,-200]", "[-200,-200]", "[-200,250]",
                               "[-200,700]", "[-450,700]", "[-700,700]", "[-700,250]"})
        states.push_back({std::string("the auto-upgrade button wandering at ") + point,
                          Then(lab, {buy, buy, buy, "wait 2.2", tap, tap, tap, "wait 3.2",
                                     "set " + autoUpgrade + "#UIStrolling.startPos " + point,
                                     "call " + autoUpgrade + "#UIStrolling.SetToStartPos", "frames 2"}),
                          {autoUpgrade}});
    // The clock's with its free claim, as it first arrives (its bonus claim takes the same place).
    states.push_back({"the clock's offer", Then(lab, {"call @ClockBoost.OpenPanel", "wait 1", "frames 2"})});
    for (const char* balance : {"1e9", "1e15", "1e30", "1e36"})
        states.push_back({std::string("a balance of ") + balance,
                          Then(lab, {std::string("set @Money.money ") + balance, "set @Diamond.numberOfDiamond 999999", "frames 2"})});
    return states;
}

class Laboratory : public LayoutTest {
protected:
    void SetUp() override { fs::remove_all(data_); }
    void TearDown() override { fs::remove_all(data_); }

    // The host played to `state` in `language` on a screen of `screen` pixels, or a failure naming
    // the command that failed.
    ::testing::AssertionResult Reach(const ScreenState& state, const std::string& language, Vec2 screen = {540, 960}) {
        screen_ = screen;
        fs::remove_all(data_);
        AppOptions o;
        o.dataDir = data_;
        o.contentDir = HL_CONTENT_DIR;
        o.manualClock = true;
        o.clockUtcTicks = ParseIso8601Utc("2026-03-01T10:00:00Z");
        host_ = std::make_unique<Host>(o);
        std::string error;
        if (!host_->Start(error)) return ::testing::AssertionFailure() << error;
        host_->App().Eng().SetScreenSize(screen.x, screen.y);
        if (!host_->App().Eng().Texts().SetLanguage(language))
            return ::testing::AssertionFailure() << "no language " << language;
        for (const std::string& c : state.commands) {
            const std::string answer = host_->Execute(c);
            if (answer.rfind("error", 0) == 0) return ::testing::AssertionFailure() << c << ": " << answer;
        }
        for (const std::string& object : state.shown)
            if (host_->Execute("shown " + object) != "ok true") return ::testing::AssertionFailure() << object << " is not shown";
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> FaultsNow(const std::string& where) {
        std::vector<std::string> lines;
        size_t texts = 0;
        for (const std::string& f : Faults(host_->App().Eng().ActiveScene(), &host_->App().Eng().GetContent().Sprites(),
                                           &texts, screen_, true))
            lines.push_back(where + ": " + f);
        // In Turkish every word shown comes from the Turkish phrases or the game's literal labels,
        // whether the content or the code wrote it.
        if (host_->App().Eng().Texts().Language() == "tr")
            for (const std::string& word : EnglishWordsShown()) lines.push_back(where + ": " + word);
        // A screen that shows next to nothing says nothing of its layout.
        if (texts < kFewestTexts) lines.push_back(where + ": only " + std::to_string(texts) + " texts shown");
        return lines;
    }
    static constexpr size_t kFewestTexts = 2;

    // The words of shown texts that no Turkish phrase or literal label holds, each with its element.
    // A word is a run of letters (any script); a run that follows a digit is a figure's suffix ("K",
    // "ae") or unit and is left alone.
    std::vector<std::string> EnglishWordsShown() {
        const TextCatalog& texts = host_->App().Eng().Texts();
        std::set<std::string> known;
        auto learn = [&known](const std::string& text) {
            for (const std::string& w : Words(text)) known.insert(w);
        };
        for (const auto& [key, phrase] : *texts.PhrasesOf("tr")) learn(phrase);
        for (const std::string& literal : LiteralTexts()) learn(literal);
        std::vector<std::string> found;
        for (Text* text : host_->App().Eng().ActiveScene()->ComponentsOfType<Text>(false))
            for (const std::string& w : Words(text->text))
                if (!known.count(w)) found.push_back("\"" + w + "\" of " + text->Object().Path() + " (\"" + text->text + "\") is no Turkish phrase's");
        return found;
    }
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        bool afterDigit = false;
        auto end = [&] {
            if (!word.empty() && !afterDigit) words.push_back(word);
            word.clear();
        };
        for (char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80 || std::isalpha(u)) {
                word += c;
                continue;
            }
            end();
            afterDigit = std::isdigit(u) != 0;
        }
        end();
        return words;
    }

    // What the window lays out of the active scene on the screen of the last Reach.
    std::vector<LaidOutElement> LaidOut(Vec2 screen) const {
        MeasuringSources sources(*fonts_);
        sources.recipes = &host_->App().Eng().GetContent().Sprites();
        SceneWalk walk(sources);
        std::vector<LaidOutElement> elements;
        walk.RecordLayout(&elements);
        DrawList list;
        const Scene* scene = host_->App().Eng().ActiveScene();
        const ViewMapping view = ViewMapping::FitCanvas(static_cast<int>(screen.x), static_cast<int>(screen.y),
                                                        scene->CanvasSize());
        walk.Build(scene, view, list);
        return elements;
    }
    Vec2 screen_{540, 960};

    // The process id keeps test programs running at the same time out of each other's data.
    fs::path data_ = fs::temp_directory_path() / ("hl-layout-test-" + std::to_string(::getpid()));
    // Replaced by each call of Reach, so pointers into an earlier host's scene must not be kept
    // across it.
    std::unique_ptr<Host> host_;
};

// Phones of 19.5:9, 20:9 and 9:16, a tablet, and the desktop window's default.
const std::vector<Vec2> kScreens{{390, 844}, {360, 780}, {412, 915}, {768, 1024}, {540, 960}};

std::string ScreenName(Vec2 s) { return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y)); }

TEST_F(Laboratory, EveryScreenStateIsLaidOutCleanlyOnEveryScreenInBothLanguages) {
    std::vector<std::string> faults;
    for (const Vec2 screen : kScreens)
        for (const char* language : {"en", "tr"})
            for (const ScreenState& state : States()) {
                const std::string where = state.name + " (" + language + ", " + ScreenName(screen) + ")";
                ASSERT_TRUE(Reach(state, language, screen)) << where;
                const std::vector<std::string> found = FaultsNow(where);
                faults.insert(faults.end(), found.begin(), found.end());
            }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Joined(faults);
}

TEST_F(Laboratory, EveryModalPanelOpenInTurnIsLaidOutCleanly) {
    std::vector<std::string> faults;
    for (const Vec2 screen : kScreens)
    for (const char* language : {"en", "tr"}) {
        ASSERT_TRUE(Reach({"the laboratory", Then(kIntroduced, kFirstBoxDone)}, language, screen));
        Scene& scene = *host_->App().Eng().ActiveScene();
        std::vector<SceneObject*> panels;
        for (Modal* m : scene.ComponentsOfType<Modal>(true)) panels.push_back(&m->Object());
        ASSERT_GE(panels.size(), 4u) << "the laboratory's panels are marked modal";
        for (SceneObject* panel : panels) {
            // The panel and what holds it shown, as the game shows it; every other panel closed.
            std::vector<std::pair<SceneObject*, bool>> changed;
            for (SceneObject* other : panels)
                if (other != panel && other->ActiveSelf()) {
                    changed.push_back({other, true});
                    other->SetActive(false);
                }
            for (SceneObject* o = panel; o; o = o->Parent())
                if (!o->ActiveSelf()) {
                    changed.push_back({o, false});
                    o->SetActive(true);
                }
            ASSERT_EQ(host_->Execute("frames 2"), "ok");
            const std::vector<std::string> found =
                FaultsNow(panel->Path() + " open (" + language + ", " + ScreenName(screen) + ")");
            faults.insert(faults.end(), found.begin(), found.end());
            for (auto& [o, was] : changed) o->SetActive(was);
            ASSERT_EQ(host_->Execute("frames 1"), "ok");
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Joined(faults);
}

// The tutorial's hints, each step alone as a new player meets them, and the hands that come later (the
// technology button's at 500000 DNA, the level-up button's once the tutorial is over): a pointing hand
// lies over no text a player reads, neither the price or label it points at nor a neighbour's. The
// daily calendar's check marks on claimed days leave the days' labels and amounts readable too.
TEST_F(Laboratory, APointingHandOrACheckMarkCoversNoText) {
    const auto lab = Then(kIntroduced, kFirstBoxDone);
    const std::string buy = "click /Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton";
    const auto bought = Then(lab, {buy, buy, buy, "wait 2.2"});
    const std::string tap = "click /Canvas/Taps/TapButton";
    const struct Case {
        const char* hand;
        std::vector<std::string> commands;
    } cases[] = {
        {"/Canvas/Tutorial/EvoHand", lab},
        {"/Canvas/Tutorial/TapHand", bought},
        {"/Canvas/Tutorial/InstantDnaHand", Then(bought, {tap, tap, tap, "wait 3.2"})},
        {"/Canvas/Tutorial/TechnologyHand", Then(lab, {"set @Money.money 600000", "frames 2"})},
        {"/Canvas/Economy/LevelUpHand", Then(bought, {tap, tap, tap, "wait 3.2", "click /Canvas/Rewards/Hud/InstantDnaButton",
                                                      "frames 1", "click /Canvas/Rewards/InstantDnaPanel/Window/Offer1/ClaimButton",
                                                      "wait 1"})},
        // A return a day after claiming day 2 (time away claimed, then the calendar on day 3, days 1 and
        // 2 marked); then the day's claim marks day 3 as well.
        {"/Canvas/Rewards/DailyRewards/Window/Days/Day1/Claimed",
         Then(lab, {"pref set Gains float 1", "pref set LastTime string \"-8584316668854775808\"", "pref set Day int 3",
                    "pref set DailyIncomingTime string \"-8584293376854775808\"", "pref save", "relaunch", "wait 4",
                    "click /Popups/GainedMoneyPanel/Window/ClaimButton", "wait 0.5"})},
        {"/Canvas/Rewards/DailyRewards/Window/Days/Day3/Claimed",
         Then(lab, {"pref set Gains float 1", "pref set LastTime string \"-8584316668854775808\"", "pref set Day int 3",
                    "pref set DailyIncomingTime string \"-8584293376854775808\"", "pref save", "relaunch", "wait 4",
                    "click /Popups/GainedMoneyPanel/Window/ClaimButton", "wait 0.5",
                    "click /Canvas/Rewards/DailyRewards/Window/ClaimButton",
                    "click /Canvas/Rewards/DailyRewards/CongratulationsPanel/Window/GetGiftButton", "frames 2"})},
    };
    std::vector<std::string> faults;
    for (const Vec2 screen : kScreens)
        for (const char* language : {"en", "tr"})
            for (const Case& c : cases) {
                const std::string where = std::string(c.hand) + " (" + language + ", " + ScreenName(screen) + ")";
                ASSERT_TRUE(Reach({c.hand, c.commands}, language, screen)) << where;
                bool handShown = false;
                const std::vector<LaidOutElement> elements = LaidOut(screen);
                for (const LaidOutElement& hand : elements) {
                    const Image* picture = hand.object->GetComponent<Image>();
                    if (!picture || (picture->sprite != "hand" && picture->sprite != "check") || hand.isText) continue;
                    handShown = handShown || hand.object->Path() == c.hand;
                    for (const LaidOutElement& text : elements)
                        if (text.isText && text.canvas == hand.canvas && text.modal == hand.modal && Overlap(hand.box, text.ink))
                            faults.push_back(where + ": " + hand.object->Path() + " " + FormatBox(hand.box) + " covers " +
                                             text.object->Path() + " " + FormatBox(text.ink));
                }
                EXPECT_TRUE(handShown) << where << ": the hand is not shown";
            }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Joined(faults);
}

}  // namespace
}  // namespace hl
