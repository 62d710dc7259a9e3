/*
 * Fills both texts from the saved best score at Start, and again whenever SaveManager announces a
 * new one. Both paths end in Show, which formats the score once so the two texts agree.
 */
#include "game/ui/HighscoreDisplayMenu.h"

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "game/progression/SaveManager.h"
#include "game/ui/TextSetter.h"

namespace game {

void HighscoreDisplayMenu::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    bestScoreChanges = SaveManager::OnBestScoreChanged.Subscribe([self = engine::Ref<HighscoreDisplayMenu>(this)](float best) {
        // An announcement that arrives after this component is gone is ignored.
        if (self) self->CheckAndUpdateHighscore(best);
    });
}

void HighscoreDisplayMenu::Start() { CheckAndUpdateHighscore(); }

void HighscoreDisplayMenu::CheckAndUpdateHighscore(float score) { Show(score); }

void HighscoreDisplayMenu::CheckAndUpdateHighscore() {
    // Without a SaveManager the texts stay as they are.
    if (SaveManager::Instance) Show(SaveManager::Instance->currentSaveData.highestScoreEver);
}

void HighscoreDisplayMenu::Show(float score) {
    shown = engine::NumberFormat::General(score);
    SetTextOn(highscoreText.get(), shown);
    SetTextOn(secondaryHighscoreText.get(), shown);
}

}  // namespace game
