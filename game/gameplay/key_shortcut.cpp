/*
 * Presses at most one interface button when a key goes down. awake resolves the key's name once,
 * so a later change of the name has no effect, and update tries the buttons in list order until
 * reachable accepts one.
 */
#include "game/gameplay/key_shortcut.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/controls_kit.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

TJ_REGISTER_COMPONENT(KeyShortcut);

void KeyShortcut::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, key);
    TJ_FIELD(v, buttons);
}

void KeyShortcut::awake() {
    key_ = eng::keyFromName(key).value_or(eng::Key::None);
    if (key_ == eng::Key::None)
        eng::Log::error("KeyShortcut on \"" + gameObject().name() + "\": \"" + key +
                        "\" is not a key name (Escape, N, F1, PageUp, ...); it stands for nothing");
}

void KeyShortcut::update() {
    if (key_ == eng::Key::None || !eng::ControlsKit::getKeyDown(key_)) return;
    for (const eng::Ref<eng::Button>& button : buttons) {
        if (button && reachable(*button)) {
            button->press();
            // Stopping here matters: the press may show or hide other buttons, and going on could
            // press a second one for the same keystroke.
            return;
        }
    }
}

bool KeyShortcut::reachable(const eng::Button& button) {
    if (!button.isActiveAndEnabled() || !button.isInteractable()) return false;
    const eng::UiSystem& ui = eng::Engine::current().system<eng::UiSystem>();
    const std::optional<eng::UiFrame> frame = ui.frameOf(button.gameObject());
    if (!frame) return false;
    const eng::ScreenRect& r = frame->rect;
    // Asking for the widget at the centre rules out a button that has another widget on top of it
    // there.
    return ui.widgetAt({r.x + r.width / 2, r.y + r.height / 2}) == &button;
}
