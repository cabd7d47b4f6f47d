#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// The widgets of the bike-selection screen, set in the scene.
struct Selection_Elements {
    eng::Ref<eng::GameObject> PurchaseDialog;
    /// Stat bars, filled by the rating out of 100.
    eng::Ref<eng::Image> Speed_Bar;
    eng::Ref<eng::Image> Handling_Bar;
    eng::Ref<eng::Image> Acceleration_Bar;
    /// A locked bike's info; empty for an unlocked one.
    eng::Ref<eng::Text> InfoText;
    /// Shown only for an unlocked bike.
    eng::Ref<eng::Button> PlayBtn;
    eng::Ref<eng::GameObject> NextBtn;
    eng::Ref<eng::GameObject> PrevBtn;
    /// Shown only for a locked bike; opens the purchase dialog.
    eng::Ref<eng::Button> BuyButton;
    /// Buys for coins; its first child carries the price label.
    eng::Ref<eng::Button> PurchaseButtonWithCoins;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, PurchaseDialog);
        TJ_FIELD(v, Speed_Bar);
        TJ_FIELD(v, Handling_Bar);
        TJ_FIELD(v, Acceleration_Bar);
        TJ_FIELD(v, InfoText);
        TJ_FIELD(v, PlayBtn);
        TJ_FIELD(v, NextBtn);
        TJ_FIELD(v, PrevBtn);
        TJ_FIELD(v, BuyButton);
        TJ_FIELD(v, PurchaseButtonWithCoins);
    }
};
