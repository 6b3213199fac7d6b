# SPDX-License-Identifier: MIT
# The layers of the core, lowest first. A source belongs to the layer of its folder (src/astro
# to astro …), except the sources named below, which the view layer holds while they still sit
# in the chart's folder (paths from src/, without the extension).
set(YAOYUAN_LAYERS text astro ganzhi chart view)
set(YAOYUAN_VIEW_LAYER_FILES chart/chart_text chart/chart_square chart/year_text)
