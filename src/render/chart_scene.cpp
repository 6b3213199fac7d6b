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
  return scene;
}

PanelValues PanelOf(int year, int month, int day, int hour, const std::string& sex) {
  return {std::to_string(year), std::to_string(month), std::to_string(day), std::to_string(hour),
          sex};
}

}  // namespace yaoyuan
