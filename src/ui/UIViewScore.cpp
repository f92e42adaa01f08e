/*
 * Feeds the saved score to the shared counter and names its text field and count operation for the
 * data loader.
 */
#include "UIViewScore.h"

#include "save/SaveGameController.h"

#include "engine/Reflect.h"

namespace game {

void UIViewScore::Describe(engine::TypeBuilder<UIViewScore>& type) {
    type.Field("_scoreText", &UIViewScore::_text).Operation("UpdateScoreText", &UIViewScore::UpdateScoreText);
}
ENGINE_DEFINE_TYPE(UIViewScore)

int UIViewScore::SavedAmount() const {
    // Without a save controller the counter shows 0.
    const SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? save->SaveGameData().Score : 0;
}

} // namespace game
