/*
 * Reports game moments as named events with string parameters. Each method except the tap's builds
 * a map with one entry and gives it to Send, which passes it to the param service or drops it when
 * the engine has no analytics. The tap logs an event prepared beforehand and so builds no map per
 * tap.
 */
#include "services/param_events.h"

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(ParamEvents);

void ParamEvents::Send(std::string name, std::map<std::string, std::string> params) {
    if (AnalyticsServices* a = Eng().Analytics()) a->Param().LogEvent(std::move(name), std::move(params), false);
}

void ParamEvents::AdsButtonEvents(std::string buttonName) { Send("WATCHED ADS", {{"ADS", buttonName}}); }

// The animal's name is the key here, the fixed text the value.
void ParamEvents::EvolvedAnimalsEvents(std::string animalName) {
    Send("ANIMAL EVOLVED", {{animalName, "ANIMAL COMPLETED"}});
}

void ParamEvents::TechUpgradeEvents(std::string techName, int32_t techUpgradeNo) {
    // The tech's name is the key and the number its value, so each tech gets a parameter of its
    // own under the one event name.
    Send("TECH UPGRADE", {{techName, std::to_string(techUpgradeNo)}});
}

// Sent on every tap: made once.
void ParamEvents::TapEvent() {
    static const PreparedEvent tap = ParamEventService::PrepareEvent("TAP EVENT", {{"TAP", "TAP"}});
    if (AnalyticsServices* a = Eng().Analytics()) a->Param().LogPrepared(tap);
}

void ParamEvents::TubeEvent(int32_t tubeNo) { Send("OPEN TUBE", {{"TUBE", std::to_string(tubeNo)}}); }

void ParamEvents::SpendDiamond(int32_t diamondCount) {
    const std::string count = std::to_string(diamondCount);
    // The count stands in both key and value: 20 diamonds send "INSTANT 20" with "20", so
    // different amounts arrive under different keys.
    Send("INSTANT SPENT DIAMOND", {{"INSTANT " + count, count}});
}

void ParamEvents::FullyRV(std::string eventName) { Send("FULLY AD", {{"FULLY RV", eventName}}); }

void ParamEvents::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("AdsButtonEvents", &ParamEvents::AdsButtonEvents);
    f.Action("EvolvedAnimalsEvents", &ParamEvents::EvolvedAnimalsEvents);
    f.Action("TechUpgradeEvents", &ParamEvents::TechUpgradeEvents);
    f.Action("TapEvent", &ParamEvents::TapEvent);
    f.Action("TubeEvent", &ParamEvents::TubeEvent);
    f.Action("SpendDiamond", &ParamEvents::SpendDiamond);
    f.Action("FullyRV", &ParamEvents::FullyRV);
}

}  // namespace hl
