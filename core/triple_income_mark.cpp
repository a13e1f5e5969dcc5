/*
 * Polls the income engine on the game manager each frame and switches the mark only when its state
 * differs; with no engine found, the mark is turned off.
 */
#include "core/triple_income_mark.h"

#include "core/gain_incoming.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace hl {

HL_REGISTER_COMPONENT(TripleIncomeMark);

void TripleIncomeMark::Update(float) {
    const GainIncoming* income = GainIncoming::OnGameManager(GetScene());
    const bool running = income && income->multipilier == 3;
    if (mark && mark->ActiveSelf() != running) mark->SetActive(running);
}

void TripleIncomeMark::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("mark", mark);
}

}  // namespace hl
