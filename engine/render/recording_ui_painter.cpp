/*
 * Stores interface drawing calls as data instead of drawing them, so they can be searched
 * afterwards. Images and texts become entries of one list in the order they were made. The rotated
 * and outlined variants record the plain call first and then add their extra values to the entry
 * just pushed. Text is measured with the system font, without recording anything.
 */
#include "engine/render/recording_ui_painter.h"

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace eng {

RecordingUiPainter::RecordingUiPainter(float width, float height)
    : width_(width), height_(height) {}

void RecordingUiPainter::image(const ScreenRect& rect, const Color& color, const Texture* texture,
                               FillMethod fill, float fillAmount) {
    Call call;
    call.kind = Kind::Image;
    call.rect = rect;
    call.color = color;
    // Only the pointer is kept, so the recording does not keep the texture alive.
    call.texture = texture;
    call.fill = fill;
    call.fillAmount = fillAmount;
    calls_.push_back(std::move(call));
}

void RecordingUiPainter::rotatedImage(const ScreenRect& rect, float angleDegrees, float pivotX,
                                      float pivotY, const Color& color, const Texture* texture,
                                      FillMethod fill, float fillAmount) {
    // image() pushes exactly one entry, so back() is the one to complete with the angle and pivot.
    image(rect, color, texture, fill, fillAmount);
    calls_.back().angle = angleDegrees;
    calls_.back().pivotX = pivotX;
    calls_.back().pivotY = pivotY;
}

void RecordingUiPainter::text(const ScreenRect& rect, std::string_view utf8, float pixelSize,
                              const Color& color, TextAlign align) {
    Call call;
    call.kind = Kind::Text;
    call.rect = rect;
    call.color = color;
    // The text is copied because the view may refer to a string that is gone by the time the
    // recording is read.
    call.text = std::string(utf8);
    call.pixelSize = pixelSize;
    call.align = align;
    calls_.push_back(std::move(call));
}

void RecordingUiPainter::outlinedText(const ScreenRect& rect, std::string_view utf8,
                                      float pixelSize, const Color& color, TextAlign align,
                                      const TextOutline& outline) {
    // The entry keeps the kind Text, so textsContaining() finds outlined texts too.
    text(rect, utf8, pixelSize, color, align);
    calls_.back().outline = outline;
}

float RecordingUiPainter::measureText(std::string_view utf8, float pixelSize) {
    return TextLayout::measure(Font::system(), utf8, pixelSize);
}

// The pointers refer to entries in the list itself, so they must not be used after those entries
// are cleared. Matching is case-sensitive, and an empty part matches every text.
std::vector<const RecordingUiPainter::Call*> RecordingUiPainter::textsContaining(
    std::string_view part) const {
    std::vector<const Call*> found;
    for (const Call& call : calls_)
        if (call.kind == Kind::Text && call.text.find(part) != std::string::npos)
            found.push_back(&call);
    return found;
}

// Changes only the stored size; calls already recorded keep their rectangles.
void RecordingUiPainter::setScreenSize(float width, float height) {
    width_ = width;
    height_ = height;
}

}  // namespace eng
