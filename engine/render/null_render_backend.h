#pragma once
#include "engine/render/recording_ui_painter.h"
#include "engine/render/render_backend.h"

namespace eng {

/// The back-end of headless runs: draws no pixels, but takes meshes and textures as uploaded
/// and counts what it would draw, and records the interface with a RecordingUiPainter.
class NullRenderBackend : public RenderBackend {
  public:
    explicit NullRenderBackend(int width = 1280, int height = 720);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void drawScene(const FrameData& frame, RenderStats& stats) override;
    UiPainter& painter() override { return painter_; }
    void beginUi() override { painter_.clear(); }
    void endUi() override {}
    void present() override {}
    bool readFrame(Texture& out, std::string& error) override;
    bool drawsPixels() const override { return false; }

    RecordingUiPainter& recording() { return painter_; }
    /// The cameras of the last frame in the order they were drawn.
    const std::vector<const Camera*>& cameraOrder() const { return cameraOrder_; }

  private:
    int width_, height_;
    RecordingUiPainter painter_;
    std::vector<const Camera*> cameraOrder_;
};

}  // namespace eng
