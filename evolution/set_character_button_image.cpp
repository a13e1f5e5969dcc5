/*
 * Polls the unlock flag of a slot panel and, once it is 1, gives the tab its picture, size and
 * scale on every update.
 */
#include "evolution/set_character_button_image.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetCharacterButtonImage);

void SetCharacterButtonImage::Start() { ımg = GetComponent<Image>(); }

void SetCharacterButtonImage::Update(float) {
    if (!obj || !ımg) return;
    PrefStore& store = Eng().Store();
    // The key is built once per panel instead of on each update. Only a different obj renews it,
    // so renaming the same panel keeps the old key.
    if (keyFor_ != obj || !unlockedKey_) {
        keyFor_ = obj;
        unlockedKey_ = store.Resolve(obj->name + "unlocked");
    }
    if (store.GetInt(unlockedKey_, 0) != 1) return;
    SceneObject& picture = ımg->Object();
    picture.hasRect = true;
    // At scale 0.2 the 1024 square appears 204.8 units wide in its parent.
    picture.rect.size = {1024, 1024};
    picture.transform.localScale = {0.2f, 0.2f, 1};
    ımg->sprite = sprite;
}

void SetCharacterButtonImage::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj", obj);
    f.Field("sprite", sprite);
    f.Ref("ımg", ımg);
}

}  // namespace hl
