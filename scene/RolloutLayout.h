// How the editor's generated rollouts lay out their rows: a label and a
// value widget per row, stepping down the rollout, and the events their
// widgets report.
#pragma once

namespace RolloutLayout {

// The widgets report their events, as those of the named creating operations do.
constexpr bool WithListener = true;
constexpr int ClickEvent = 2;
constexpr int EnterEvent = 5;
constexpr int DoubleClickEvent = 12;

// The rollout's width in the panel; rows step down by RowStep.
constexpr float RolloutWidth = 240.0f;
constexpr float RowStep = 24.0f;
constexpr float LabelX = 5.0f;
constexpr float ValueX = 100.0f;
constexpr float WidgetWidth = 95.0f;
constexpr float WidgetHeight = 18.0f;

}  // namespace RolloutLayout
