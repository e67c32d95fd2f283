#pragma once
// The recommended-games screen, opened from the title menu: four games of
// ours, each a picture with a download button that hands the game's number
// to the host. Back returns to the title menu.

#include <memory>

#include "ui/zq_screen.h"

class ZQ_TuiJian : public ZQ_Screen {
  public:
    /// Tag of download button k is kFirstDownloadTag + k.
    static constexpr int kFirstDownloadTag = 10;
    static constexpr int kGameCount = 4;
    static constexpr int kBackTag = 11;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_TuiJian> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    /// Download button `item`: game number = its tag - 10.
    void tj_download(eng::ButtonItem* item);
    void tj_back(eng::ButtonItem* sender);
};
