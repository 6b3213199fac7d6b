// SPDX-License-Identifier: MIT
#include "render/chart_scene.hpp"

#include <string_view>
#include <utility>

#include "chart/chart_text.hpp"
#include "text/names.hpp"

namespace yaoyuan {

// Copies a finished chart view into a scene and works out which palace boxes and centre words take
// a reading year's colours. Both depend on view.limits: without it the frame masks stay zero and
// the key list stays empty. The keys are byte offsets into the centre text, so changing that text
// afterwards means computing them again.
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
        // OR lets limits that share a palace add up: decade and year in one box give 1 | 4 = 5.
        if (kPalaceBranches[i] == palace->branch) scene.limitFrames[i] |= kind;
      }
    };
    frame(view.limits->decade, kDecadeFrame);
    frame(view.limits->minor, kMinorFrame);
    frame(view.limits->yearPalace, kYearFrame);
  }
  scene.centreKeys = CentreKeysOf(view);
  return scene;
}

std::vector<CentreKey> CentreKeysOf(const ChartView& view) {
  std::vector<CentreKey> keys;
  if (!view.limits) return keys;
  const std::string& centre = view.centre;
  const std::size_t lineFeed = centre.rfind('\n');
  // Without a line feed the whole text is the reading line; after a trailing one nothing is left
  // to scan.
  const std::size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
  // The three words are the same characters in both scripts.
  const std::pair<std::string_view, unsigned> words[] = {{text::kDecade, kDecadeFrame},
                                                         {text::kMinorLimit, kMinorFrame},
                                                         {text::kYearPalace, kYearFrame}};
  for (std::size_t begin = lineStart; begin < centre.size();) {
    std::size_t end = centre.find(' ', begin);
    if (end == std::string::npos) end = centre.size();
    const std::string_view word(centre.data() + begin, end - begin);
    for (const auto& [name, frame] : words) {
      // A prefix match suffices because the branch follows the name directly; the key spans the
      // whole word, 17 bytes for "大限丑(官禄)".
      if (word.starts_with(name)) keys.push_back({begin, word.size(), frame});
    }
    // Steps over the space; after the last word this passes size(), which ends the loop.
    begin = end + 1;
  }
  return keys;
}

PanelValues PanelOf(int year, int month, int day, int hour, const std::string& sex) {
  return {std::to_string(year), std::to_string(month), std::to_string(day), std::to_string(hour),
          sex};
}

}  // namespace yaoyuan
