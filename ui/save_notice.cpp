/*
 * Shows the store's notices about the save one at a time on a banner. Start and each idle Update
 * ask the store for the next one; ShowNext fills the label, shows the banner and sets left_, and
 * Update counts that down before it asks again. While left_ runs, no notice is taken.
 */
#include "ui/save_notice.h"

#include <chrono>
#include <cstdio>

#include "platform/base/countdown.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(SaveNotice);

void SaveNotice::Start() {
    if (banner) banner->SetActive(false);
    ShowNext();
}

void SaveNotice::Update(float dt) {
    if (left_ > 0) {
        if (!Countdown(left_).Step(dt)) return;
        if (banner) banner->SetActive(false);
    }
    // Also reached in the frame a countdown ends, so a waiting notice follows without a gap.
    ShowNext();
}

bool SaveNotice::ShowNext() {
    std::optional<StoreNotice> notice = Eng().Store().TakeNotice();
    if (!notice) return false;
    if (label) label->text = TextOf(*notice);
    if (banner) banner->SetActive(true);
    // Has to be above zero: only a running countdown hides the banner again.
    left_ = showSeconds;
    return true;
}

std::string SaveNotice::TextOf(const StoreNotice& notice) {
    const TextCatalog& texts = Eng().Texts();
    switch (notice.kind) {
    case StoreNoticeKind::Restored: {
        std::string text = texts.Get("save.restored");
        // Only the first slot is filled; a phrase without one is returned as it is.
        const std::string slot = "{time}";
        if (size_t at = text.find(slot); at != std::string::npos)
            text.replace(at, slot.size(), MomentText(notice.utcTicks));
        return text;
    }
    case StoreNoticeKind::StartedFresh: return texts.Get("save.fresh");
    case StoreNoticeKind::NewerKeptAside: return texts.Get("save.newer");
    case StoreNoticeKind::ReadOnly: return texts.Get("save.readonly");
    case StoreNoticeKind::CannotOpen: return texts.Get("save.cannotopen");
    case StoreNoticeKind::CannotSave: return texts.Get("save.cannotsave");
    case StoreNoticeKind::DiskFull: return texts.Get("save.diskfull");
    case StoreNoticeKind::SavingAgain: return texts.Get("save.working");
    case StoreNoticeKind::RecentSavesLost: return texts.Get("save.lost");
    }
    return {};
}

// For 18:20 local, 1100 minutes are left once the whole days are taken off: 1100 / 60 = 18 and
// 1100 % 60 = 20. The day count is shifted to the Unix epoch, from which sys_days counts. The
// offset is asked for the moment shown, not for the present.
std::string SaveNotice::MomentText(int64_t utcTicks) {
    const int64_t local = utcTicks + Eng().GetClock().LocalOffsetTicksAt(utcTicks);
    const int64_t days = local / kTicksPerDay;
    const int64_t minutes = local % kTicksPerDay / (60 * kTicksPerSecond);
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - kUnixEpochTicks / kTicksPerDay}}};
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", int(minutes / 60), int(minutes % 60));
    return std::to_string(unsigned(date.day())) + " " +
           Eng().Texts().Get("month." + std::to_string(unsigned(date.month()))) + ", " + time;
}

void SaveNotice::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("banner", banner);
    f.Ref("label", label);
    f.Field("showSeconds", showSeconds);
}

}  // namespace hl
