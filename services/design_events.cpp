/*
 * Turns game moments into design events. The events about a named thing join a fixed prefix and
 * the name into one event id and go through Send, while taps and diamond spending call the service
 * directly. On either path the event is dropped when the engine has no analytics.
 */
#include "services/design_events.h"

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(DesignEvents);

void DesignEvents::Send(std::string eventId) {
    if (AnalyticsServices* a = Eng().Analytics()) a->Design().NewDesignEvent(std::move(eventId));
}

void DesignEvents::WatchAd(std::string adName) { Send("WATCHED AD : " + adName); }

// Sent on every tap: made once.
void DesignEvents::TapClick() {
    // The static is prepared at the first tap, whether or not analytics is present, and every
    // later tap reuses it.
    static const PreparedEvent tap = DesignEventService::PrepareDesignEvent("TAP CLICKED");
    if (AnalyticsServices* a = Eng().Analytics()) a->Design().NewDesignEvent(tap);
}

void DesignEvents::SpentDiamond(int32_t diamond) {
    // The amount goes beside the id, not inside it, so spending 5 or 50 diamonds reports under the
    // same id.
    if (AnalyticsServices* a = Eng().Analytics()) a->Design().NewDesignEvent("SPENT DIAMOND", diamond);
}

void DesignEvents::AnimalCompleted(std::string animalName) { Send("ANIMAL COMPLETED : " + animalName); }

void DesignEvents::OpenAnimal(std::string animalName) { Send("ANIMAL OPENED : " + animalName); }

void DesignEvents::FullyRV(std::string eventName) { Send("Fully RV : " + eventName); }

void DesignEvents::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("WatchAd", &DesignEvents::WatchAd);
    f.Action("TapClick", &DesignEvents::TapClick);
    f.Action("SpentDiamond", &DesignEvents::SpentDiamond);
    f.Action("AnimalCompleted", &DesignEvents::AnimalCompleted);
    f.Action("OpenAnimal", &DesignEvents::OpenAnimal);
    f.Action("FullyRV", &DesignEvents::FullyRV);
}

}  // namespace hl
