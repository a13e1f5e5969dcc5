// The idle income: every owned animal part earns DNA per second, credited once per second of play,
// and the offline earnings paid at a fresh start for the time the app was closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/scene_singleton.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class ProductClass;  // core/product_class.h: one animal part

// A saved revenue factor of a layer as the income uses it: one that is not a finite number or is
// negative (a damaged store) counts as 1.
inline bool IsUsableLayerFactor(float f) { return f == f && f >= 0 && f <= 3.4e38f; }
inline float UsableLayerFactor(float f) { return IsUsableLayerFactor(f) ? f : 1.0f; }

class GainIncoming : public SceneSingleton<GainIncoming> {
    HL_COMPONENT(GainIncoming)

    static inline const Ref<GainIncoming>& instance = LiveInstance;
    // The income engine on the scene's "GameManager" object, where the game keeps it; null without one.
    static GainIncoming* OnGameManager(const Scene& scene);
    // Its income per second (0 without one), the unit of the DNA rewards.
    static float GainsIn(const Scene& scene);

    float gains = 0;        // income per second of all parts, without the triple-income factor
    float multipilier = 1;  // 3 while the triple-income boost runs
    // Every animal part of the scene; each part panel appends its own when it wakes.
    std::vector<Ref<ProductClass>> productList;
    float gainTime = 0;        // seconds of play since this component started
    float nextActionTime = 0;  // the play time of the next one-second credit
    float gainPercent = 10;    // the offline earnings percentage
    int32_t offlineTime = 3600;  // not the time away: the cap of the offline seconds paid
    float offlineGain = 0;     // the offline DNA on offer on the panel

    Ref<SceneObject> gainedMoneyPanel;
    Ref<Text> gainedMoneyText;
    Ref<Text> x3DnaText;
    Ref<Text> x5DnaText;
    Ref<Text> maxOfflineTimeText;
    Ref<Text> maxOfflineHeartsText;
    Ref<Text> offlineAwayText;
    // Shown when the time away was a day or more: the away label's hh:mm:ss drops whole days.
    Ref<SceneObject> moreThanADayNote;
    Ref<SceneObject> noThanksButton;
    Ref<SceneObject> canvas;  // carries the daily rewards' DailyIncoming

    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    // What the pause handler writes, without its flush (the app's autosave writes it too).
    void WritePauseState();

    void CalculateGainsPerSecond();
    void SaveLastTime();

    // The three claims of the offline earnings panel.
    void Claim();
    void Claimx3WithDiamond();
    void Claimx5();

    void Describe(Fields& f) override;

private:
    TimedRoutine GetOfflineGain();
    TimedRoutine ShowNoThanksLater();
    TimedRoutine DailyHandOver();
    void CloseAfterClaim();
    void ResolveKeys();  // the hot keys, looked up once

    struct LayerKey {
        std::string layer;
        uint32_t layerId = 0;  // the interned layer name: compared each frame as an integer
        PrefStore::Key key;
    };
    float LayerFactor(const LayerKey& lk);
    std::vector<std::string> reportedLayers_;  // unusable factors already told in the developer log
    std::vector<LayerKey> layerKeys_;  // one per entry of productList, resolved on first use
    PrefStore::Key percentKey_, timeKey_, multiplierKey_;
};

}  // namespace hl
