// SPDX-License-Identifier: MIT
#include "render/chart_scene.hpp"

#include <utility>

#include "chart/chart_text.hpp"

namespace yaoyuan {

ChartScene SceneOfChart(const ChartView& view, PanelValues panel, CentrePlacement placement,
                        text::Script script) {
  ChartScene scene;
  scene.palaces = view.texts;
  scene.centre = view.centre;
  scene.centrePlacement = placement;
  scene.legend = LegendText(script);
  scene.panel = std::move(panel);
  for (std::string& caption : scene.captions)
    caption = text::ToScript(caption, script);
  if (view.limits) {
    const auto frame = [&](const std::optional<ReadPalace>& palace, unsigned kind) {
      if (!palace) return;
      for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
        if (kPalaceBranches[i] == palace->branch) scene.limitFrames[i] |= kind;
      }
    };
    frame(view.limits->decade, kDecadeFrame);
    frame(view.limits->minor, kMinorFrame);
    frame(view.limits->yearPalace, kYearFrame);
  }
  return scene;
}

PanelValues PanelOf(int year, int month, int day, int hour, const std::string& sex) {
  return {std::to_string(year), std::to_string(month), std::to_string(day), std::to_string(hour),
          sex};
}

}  // namespace yaoyuan
