#pragma once
#include "engine/core/component.h"
#include "game/state/scenes.h"

/// Starts loading the next scene as soon as its own scene has drawn its first frame (the splash
/// screen hands over to the main menu this way).
class LoadSceneOnStart : public eng::Component {
  public:
    Scenes NextScene = Scenes::MainMenu;

    void reflect(eng::FieldVisitor& v) override;
    void update() override;

  private:
    bool started_ = false;
};
