#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// The gameplay scene's panels and labels.
struct Game_Dialogues {
    /// Win panel of every level but the last playable one.
    eng::Ref<eng::GameObject> LevelComplete;
    /// Win panel of the last playable level.
    eng::Ref<eng::GameObject> FinalComplete;
    eng::Ref<eng::GameObject> LevelFailed;
    eng::Ref<eng::GameObject> HUD;
    /// The part of the failure panel that shows the reason.
    eng::Ref<eng::GameObject> ReasonObject;
    eng::Ref<eng::Image> GameOverLogo;
    eng::Ref<eng::Text> GameOverText;
    eng::Ref<eng::GameObject> GameExit;
    eng::Ref<eng::GameObject> PauseMenu;
    eng::Ref<eng::GameObject> HelpScreen;
    eng::Ref<eng::GameObject> LoadingScreen;
    /// The countdown as minutes and seconds.
    eng::Ref<eng::Text> Timer_txt;
    /// The typed instruction; its parent is hidden in free mode.
    eng::Ref<eng::Text> InstructionText;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, LevelComplete);
        TJ_FIELD(v, FinalComplete);
        TJ_FIELD(v, LevelFailed);
        TJ_FIELD(v, HUD);
        TJ_FIELD(v, ReasonObject);
        TJ_FIELD(v, GameOverLogo);
        TJ_FIELD(v, GameOverText);
        TJ_FIELD(v, GameExit);
        TJ_FIELD(v, PauseMenu);
        TJ_FIELD(v, HelpScreen);
        TJ_FIELD(v, LoadingScreen);
        TJ_FIELD(v, Timer_txt);
        TJ_FIELD(v, InstructionText);
    }
};
