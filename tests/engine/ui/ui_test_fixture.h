/*
 * Gives the UI tests a painter that records instead of drawing and a fixture that builds widgets
 * and plays the mouse. Widgets are placed in reference pixels counted from the bottom left, while
 * pointer states use screen pixels counted from the top left; the mouse helpers convert between
 * the two. Pointer states go to the UI system directly, so these helpers need no frame to run.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_state.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tj::test {

/// Keeps what the user interface asked to draw.
class RecordingPainter : public eng::UiPainter {
  public:
    // One record serves both kinds of call. An image leaves text empty and pixelSize at 0; a text
    // leaves the fill fields and the angle at their defaults.
    struct Call {
        bool isText = false;
        eng::ScreenRect rect;
        eng::Color color;
        eng::FillMethod fill = eng::FillMethod::None;
        float fillAmount = 1;
        float angle = 0;
        std::string text;
        float pixelSize = 0;
    };

    RecordingPainter(float width, float height) : width_(width), height_(height) {}
    float screenWidth() const override { return width_; }
    float screenHeight() const override { return height_; }
    void image(const eng::ScreenRect& rect, const eng::Color& color, const eng::Texture*,
               eng::FillMethod fill, float fillAmount) override {
        Call c;
        c.rect = rect;
        c.color = color;
        c.fill = fill;
        c.fillAmount = fillAmount;
        calls.push_back(c);
    }
    void rotatedImage(const eng::ScreenRect& rect, float angle, float, float,
                      const eng::Color& color, const eng::Texture* texture, eng::FillMethod fill,
                      float fillAmount) override {
        // image() appends exactly one record, so back() is the one just made and the angle can be
        // added to it. The texture and the two unnamed numbers are not kept.
        image(rect, color, texture, fill, fillAmount);
        calls.back().angle = angle;
    }
    void text(const eng::ScreenRect& rect, std::string_view utf8, float pixelSize,
              const eng::Color& color, eng::TextAlign) override {
        Call c;
        c.isText = true;
        c.rect = rect;
        c.color = color;
        // The view may not outlive the call, so the characters are copied.
        c.text = std::string(utf8);
        c.pixelSize = pixelSize;
        calls.push_back(c);
    }
    // Counts bytes, not letters, so that no font is needed: "Play" at size 10 measures 40, and
    // "Español", with its two-byte ñ, 80.
    float measureText(std::string_view utf8, float pixelSize) override {
        return static_cast<float>(utf8.size()) * pixelSize;
    }

    // Grows in drawing order and is not emptied between renders.
    std::vector<Call> calls;

  private:
    float width_, height_;
};

/// An engine with a 1280x720 user interface and helpers to build widgets and move the mouse.
class UiTest : public ::testing::Test {
  protected:
    // Must stay before ui, which is a reference taken from this engine.
    eng::Engine engine;
    eng::UiSystem& ui = engine.system<eng::UiSystem>();

    eng::GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        eng::GameObject& g = eng::GameObject::create(name);
        g.addComponent<eng::Canvas>().sortingOrder = sortingOrder;
        return g;
    }
    /// A child with a rectangle of `size` reference pixels centred at `centre` (from the
    /// bottom left of the parent).
    eng::GameObject& box(eng::GameObject& parent, const std::string& name, eng::Vector2 centre,
                         eng::Vector2 size) {
        eng::GameObject& g = engine.activeScene().createObject(name, &parent);
        auto& rect = g.addComponent<eng::RectTransform>();
        // With both anchors in the parent's bottom left corner, the size does not depend on the
        // parent's. A centre of (200, 50) and a size of (200, 20) cover x 100 to 300 and y 40 to
        // 60.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return g;
    }
    eng::Image& image(eng::GameObject& parent, const std::string& name, eng::Vector2 centre,
                      eng::Vector2 size) {
        return box(parent, name, centre, size).addComponent<eng::Image>();
    }
    /// A button with an image, counting its clicks.
    eng::Button& button(eng::GameObject& parent, const std::string& name, eng::Vector2 centre,
                        eng::Vector2 size, int* clicks = nullptr) {
        eng::GameObject& g = box(parent, name, centre, size);
        g.addComponent<eng::Image>();
        auto& b = g.addComponent<eng::Button>();
        // The counter must live as long as the button can be clicked, since the listener keeps the
        // pointer. With null no listener is added.
        if (clicks) b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    /// Screen positions: the canvas is 1280x720 at scale 1, y downwards on screen.
    static eng::Vector2 screen(eng::Vector2 reference) { return {reference.x, 720 - reference.y}; }
    // The three flags are pressed now, held and released now. A point (140, 200) is sent as (140,
    // 520).
    void press(eng::Vector2 at) {
        ui.setPointer(eng::PointerState::mouse(screen(at), true, true, false));
    }
    // Held without a new press. It continues an earlier press, and without one it starts nothing.
    void drag(eng::Vector2 at) {
        ui.setPointer(eng::PointerState::mouse(screen(at), false, true, false));
    }
    void release(eng::Vector2 at) {
        ui.setPointer(eng::PointerState::mouse(screen(at), false, false, true));
    }
    // Two separate states, because a click needs a press and then a release.
    void tap(eng::Vector2 at) {
        press(at);
        release(at);
    }
};

}  // namespace tj::test
