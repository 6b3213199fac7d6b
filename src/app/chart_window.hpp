// SPDX-License-Identifier: MIT
// The program's window: the chart window (TMainForm, 900 × 900 logical pixels) scaled
// uniformly to the window's size and centred on the background colour, with a right-click
// menu whose entries also have shortcuts anywhere in the window.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <string_view>

#include "app/main_form.hpp"
#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"

class QAction;
class QContextMenuEvent;
class QMenu;
class QResizeEvent;

namespace yaoyuan {

class ChartWindow : public QGraphicsView {
  Q_OBJECT

 public:
  // Opens with the choices kept in the settings, at the largest size up to 900 × 900 that
  // fits the screen, and fills the menu (AddWindowMenu).
  explicit ChartWindow(QWidget* parent = nullptr);

  // The chart window inside, at its own 900 × 900 geometry.
  TMainForm& form() const { return *form_; }
  // The right-click menu.
  QMenu& menu() const { return *menu_; }

  // Adds an entry at the end of the menu; `shortcut` (may be empty) works anywhere in the
  // window and is shown beside the entry. The window owns the action. `text` is Simplified:
  // the entry shows it in the script chosen, and follows the 繁體/简体 switch.
  QAction* AddMenuAction(const QString& text, const QKeySequence& shortcut,
                         std::function<void()> onTriggered);
  void AddMenuSeparator();

  // The menu's choices: new ones are kept in the settings and the chart shown is recomputed
  // and redrawn under them.
  const WindowChoices& Choices() const { return form_->Choices(); }
  void SetChoices(const WindowChoices& choices);
  // The same, but the input panel is read as OK reads it (its inputs may be new too): a
  // reading the choices cannot place is refused in the red message, the chart shown stays.
  void ReadWithChoices(const WindowChoices& choices);
  // Reads the input panel as OK does under `birth` for this chart alone (an opened book
  // entry's): the choices, the settings and so the next chart stay the user's own.
  void ReadWithBirth(const BirthChoice& birth);

  // A Simplified text of the window (a dialog's title, caption, button, message or tooltip)
  // in the script chosen: WindowText(simplified, Choices().script). A dialog opened from the
  // menu takes its texts through this when it is built.
  QString Text(std::string_view simplified) const;

  // The chart as it is saved, printed or copied: the chart window's scene with the input panel
  // drawn as its values, and the drawing options of the choices and the window's colours.
  ChartScene SavedScene() const;
  ChartDrawOptions SavedOptions() const;

  // The side of the square the window opens at: 900, or less when the screen's available
  // area (less room for a title bar) is smaller.
  static int OpeningSide(const QSize& available);
  // The scale of the drawing in a window of this size.
  static double ScaleFor(const QSize& viewport);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QGraphicsScene scene_;
  TMainForm* form_ = nullptr;  // owned by the scene's proxy
  QMenu* menu_ = nullptr;

  // The title and the menu entries in the script chosen.
  void ShowTextsInScript();
  // The title, naming the birth choice of the chart shown and of the next one while either
  // is more than Beijing civil time (WindowTitle).
  void ShowTitle();
};

// Fills the window's menu: every entry, in menu order (window_menu.cpp).
void AddWindowMenu(ChartWindow& window);

}  // namespace yaoyuan
