/*
 * Lists the state that concrete boosts and cycles inherit, after whatever Component itself
 * describes.
 */
#include "core/timed_boost.h"

namespace hl {

void TimedBoost::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("Multipletime", Multipletime);
}

void BoostCycle::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("counter", counter);
    f.Field("turn", turn);
    f.Field("counterBool", counterBool);
}

}  // namespace hl
