#include "game/ui/HighscoreDisplayMenu.h"

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "game/progression/SaveManager.h"
#include "game/ui/TextSetter.h"

namespace game {

void HighscoreDisplayMenu::Awake() { engine::ClaimSingleton(Instance, this); }

void HighscoreDisplayMenu::Start() { CheckAndUpdateHighscore(); }

void HighscoreDisplayMenu::CheckAndUpdateHighscore(float score) { Show(score); }

void HighscoreDisplayMenu::CheckAndUpdateHighscore() {
    if (SaveManager::Instance) Show(SaveManager::Instance->currentSaveData.highestScoreEver);
}

void HighscoreDisplayMenu::Show(float score) {
    shown = engine::NumberFormat::General(score);
    SetTextOn(highscoreText.get(), shown);
    SetTextOn(secondaryHighscoreText.get(), shown);
}

}  // namespace game
