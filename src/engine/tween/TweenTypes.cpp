/*
 * Ties the names used in data to the tween enumerations, then makes sure the tween manager exists.
 * Each table is written out by hand, so a new enumerator has no name in data until it gets a row
 * here.
 */
#include "TweenTypes.h"

#include "engine/tween/internal/TweenManager.h"

#include "engine/Reflect.h"
#include "engine/tween/Tween.h"

namespace engine {

void RegisterTweenTypes() {
    // The strings are what data holds, so renaming one breaks data that already uses it, while the
    // order of the rows follows the enumeration only for reading.
    DescribeEnum<Ease>({
        {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},
        {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},
        {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},
        {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},
        {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},
        {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
        {Ease::Flash, "Flash"},
    });
    DescribeEnum<LoopType>({{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}});
    DescribeEnum<RotateMode>({{RotateMode::Shortest, "Shortest"}, {RotateMode::FullTurns, "FullTurns"}});
    // Called for its side effect alone: the first Get creates the manager.
    tweening::TweenManager::Get();
}

} // namespace engine
