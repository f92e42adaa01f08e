#pragma once
// The robot's looks the shop sells, and the subtypes a look's extra sprites
// are keyed by. A catalogue entry names its look for designers; the game finds
// entries by their place in the catalogue, not by this value.

namespace game::ShopType {

enum class ItemType {
    Unassigned = 0,
    ClownBot = 1,
    DefaultBot = 2,
    FlowerBot = 3,
    LoveBot = 4,
    RacingStripeBot = 5,
    RainbowBot = 6,
    RustedBot = 7,
    SnowflakeBot = 8,
};

enum class Subtype {
    New_Subtype = 0,
};

} // namespace game::ShopType
