#pragma once
#include <string>
#include <vector>

#include "engine/render/ui_painter.h"

namespace eng {

/// The interface painter of headless runs: it keeps every call of the frame so that tests can
/// see what would be drawn, and measures text with the same font as the window does.
class RecordingUiPainter : public UiPainter {
  public:
    enum class Kind { Image, Text };
    struct Call {
        Kind kind = Kind::Image;
        ScreenRect rect;
        Color color;
        const Texture* texture = nullptr;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1;
        std::string text;
        float pixelSize = 0;
        TextAlign align = TextAlign::UpperLeft;
        /// The outline of an outlined text (width 0 for plain text).
        TextOutline outline{Color::clear(), 0};
        /// Turn of a rotated image, degrees counter-clockwise about the pivot (screen pixels).
        float angle = 0;
        float pivotX = 0, pivotY = 0;
    };

    explicit RecordingUiPainter(float width = 1280, float height = 720);

    float screenWidth() const override { return width_; }
    float screenHeight() const override { return height_; }
    void image(const ScreenRect& rect, const Color& color, const Texture* texture, FillMethod fill,
               float fillAmount) override;
    void text(const ScreenRect& rect, std::string_view utf8, float pixelSize, const Color& color,
              TextAlign align) override;
    /// Kept as one text call that carries its outline.
    void outlinedText(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                      const Color& color, TextAlign align, const TextOutline& outline) override;
    float measureText(std::string_view utf8, float pixelSize) override;
    void rotatedImage(const ScreenRect& rect, float angleDegrees, float pivotX, float pivotY,
                      const Color& color, const Texture* texture, FillMethod fill,
                      float fillAmount) override;

    /// Calls since the last clear (the renderer clears at the start of each frame's interface).
    const std::vector<Call>& calls() const { return calls_; }
    /// The text calls whose text contains the part, in drawing order.
    std::vector<const Call*> textsContaining(std::string_view part) const;
    void clear() { calls_.clear(); }
    void setScreenSize(float width, float height);

  private:
    float width_, height_;
    std::vector<Call> calls_;
};

}  // namespace eng
