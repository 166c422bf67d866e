#pragma once
// ItemShop: one article of the pre-level shop: a kind, a price and the number
// owned. Its own button selects it in the level-select screen's shop panel;
// while selected its picture pulses and its glow turns.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/schema.h"
#include "engine/tween.h"
#include "stage/load_map.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ItemShop : public engine::Component {
public:
    static constexpr const char* kTypeName = "ItemShop";
    static void Describe(engine::Schema& s);

    engine::Handle<engine::UiText> txtCount;
    engine::Handle<engine::UiText> txtCoin;
    engine::Handle<engine::UiImage> imgEff;
    engine::Handle<engine::UiImage> img;
    // Stored in scenes as "itemType": "type" names the component there.
    ShopItemType type = ShopItemType::Bullet1;
    int32_t price = 0;

    // The owned count as the store holds it (0..99).
    int32_t Owned() const;
    // "x" and the count.
    void ShowCount(int32_t count);
    void PlayEffects();
    void StopEffects();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick(engine::UiButton* button);
    engine::Tween pulseTween_;
    engine::Tween spinTween_;
};

}  // namespace game
