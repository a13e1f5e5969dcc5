// A simulated player's hands on the running game: the presses a player makes on the laboratory's
// buttons, the panels a player answers, and what the player can read off the screen. It drives the
// real game through the headless host (the same scenes, components and store as the window) and
// keeps the work of each decision small, so that a day of play simulates in seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/host/host.h"
#include "platform/scene/ref.h"

namespace hl {

class AnimalProduct;
class Button;
class Scene;
class SceneObject;
class UnlockCharacterButton;
struct FieldInfo;

constexpr int kSlotCount = 8;

// What a player could read off the game at one moment.
struct LabReading {
    double dna = 0;
    double incomePerSecond = 0;  // with the triple-income factor while it runs
    int64_t diamonds = 0;
    int level = 0;
    int64_t partsOwned = 0;
    int slotsFinished = 0;
    int slotsUnlocked = 0;
    double multiplier = 1;  // the permanent multiplier of completed animals
};

// A feature the engaged player looks for, found by the components it adds to the laboratory.
struct FeatureProbe {
    std::string name;
    std::vector<std::string> componentTypes;
    bool found = false;
};

class LabPlayer {
public:
    LabPlayer(Host& host, float frameTime);

    // The first launch as a new player plays it: the start scene, the two presses of the intro, and
    // the draw of the first animal. False with a message when the laboratory does not come up.
    bool FirstLaunch(std::string& error);

    // Runs frames of the fixed frame time; the game time and the device clock move with them.
    void Frames(int count);
    // The game is put in the background for `seconds` (the device clock goes on), then the process
    // ends and the player opens it again; true when the laboratory is back.
    bool CloseFor(double seconds, std::string& error);

    // One press of the big tap button; false when it is not there to press.
    bool Tap();
    // Buys the cheapest affordable part of the slot being built, one press a frame, until nothing
    // is affordable or `frameBudget` frames are used; returns the frames used.
    int BuyCheapest(int frameBudget);
    // Answers what the game shows with its plain choices: the prize of a finished animal, the draw
    // of a new animal, the level-up panels, the offline earnings, the one-time offer to finish an
    // animal at once (declined); and unlocks the next slot with DNA once it is affordable.
    void TendPlain();
    // Presses every bonus claim on offer, and the offers of the features found; returns the claims.
    int ClaimBonuses();

    LabReading Read();
    bool SlotFinished(int slot);
    bool SlotUnlocked(int slot);
    // The DNA price of unlocking a slot (0 when unknown).
    double UnlockPrice(int slot);
    // The slot being built: the first unlocked slot not finished (0 when none).
    int SlotInProgress();
    // The bonus features of the laboratory and whether this game has them.
    const std::vector<FeatureProbe>& Features();

    double PlaySeconds() const { return static_cast<double>(frames_) * frameTime_; }
    uint64_t FramesRun() const { return frames_; }
    int64_t Taps() const { return taps_; }
    int64_t Claims() const { return claims_; }

private:
    Engine& Eng() const;
    Scene* ActiveScene() const;
    // Caches of the laboratory's objects, made again when another scene or process is running.
    void Refresh();
    SceneObject* Find(std::initializer_list<std::string_view> path) const;
    Button* ButtonAt(std::initializer_list<std::string_view> path) const;
    static bool Pressable(const Button* b);
    bool Press(Button* b);
    bool PressShown(SceneObject* panel, std::string_view child);
    const std::vector<Ref<AnimalProduct>>& PartsOf(int slot);
    void HandleDraw();
    void UnlockNextSlot();
    void ShowSlotPanel(int slot);

    Host& host_;
    float frameTime_;
    uint64_t frames_ = 0;
    int64_t taps_ = 0, claims_ = 0;

    const Engine* cachedEngine_ = nullptr;
    const Scene* cachedScene_ = nullptr;
    Ref<Button> tapButton_;
    Ref<SceneObject> finishPanel_, offerPanel_, offlinePanel_, levelDiamondPanel_, levelDnaPanel_, levelGainPanel_;
    std::vector<Ref<AnimalProduct>> parts_[kSlotCount + 1];
    Ref<UnlockCharacterButton> locks_[kSlotCount + 1];
    std::vector<Ref<Button>> bonusButtons_;
    // The buttons of found features that open their offers, with the feature's component.
    struct OfferButton {
        Ref<Button> button;
        Ref<Component> feature;
        const FieldInfo* window = nullptr;  // the feature's click window, when it has one
    };
    std::vector<OfferButton> offerButtons_;
    void FindBonusButtons(bool sceneChanged);
    static bool Offered(const OfferButton& offer);
    uint64_t bonusButtonsFoundAt_ = 0;  // the frame they were last looked for
    uint64_t bonusButtonsTreeVersion_ = 0;  // the scene's tree version when they were found
    bool bonusButtonsFeaturesKnown_ = false;  // whether the features had been probed then
    std::vector<FeatureProbe> features_;
    bool featuresProbed_ = false;
    int shownSlot_ = 0;
};

}  // namespace hl
