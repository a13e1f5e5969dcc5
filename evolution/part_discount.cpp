#include "evolution/part_discount.h"

namespace hl {

void PartDiscount::Describe(Fields& f) {
    TimedBoost::Describe(f);
    f.Field("halfPurchase", halfPurchase);
}

}  // namespace hl
