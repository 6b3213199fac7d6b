// SPDX-License-Identifier: MIT
#include "app/chart_window.hpp"

#include <QAbstractSpinBox>
#include <QAction>
#include <QContextMenuEvent>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <utility>

#include "app/window_text.hpp"
#include "render/chart_layout.hpp"

namespace yaoyuan {
namespace {

// Room left for the title bar and frame the window manager adds round the window.
constexpr int kFrameAllowance = 40;

// The dynamic property of a menu entry that holds its Simplified text.
constexpr const char* kSimplifiedText = "yaoyuanSimplifiedText";

// A default-constructed QSettings finds its store by the application's organisation and name, so
// both must be set before a window is built. SetChoices and ReadWithChoices write to that same
// store.
WindowChoices StoredChoices() {
  QSettings settings;
  return LoadWindowChoices(settings);
}

}  // namespace

ChartWindow::ChartWindow(QWidget* parent) : QGraphicsView(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignCenter);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

  // Created without a parent because a scene embeds only top-level widgets; the proxy then owns
  // the form.
  form_ = new TMainForm(nullptr, StoredChoices());
  // Its own background, drawn by the form itself: the square matches the plain window.
  QGraphicsProxyWidget* proxy = scene_.addWidget(form_);
  // With the form at the scene's origin, scene coordinates are also form coordinates, which
  // contextMenuEvent relies on.
  proxy->setPos(0, 0);
  scene_.setSceneRect(0, 0, layout::kSide, layout::kSide);
  setScene(&scene_);
  setBackgroundBrush(form_->palette().window());

  // The form must exist first, since Text reads its choices, and the menu must exist before
  // AddWindowMenu, since AddMenuAction appends to it. The form's constructor emits Changed before
  // the connection below is made, so ShowTextsInScript sets the first title.
  UseToolkitTexts(form_->Choices().script);
  menu_ = new QMenu(this);
  AddWindowMenu(*this);
  ShowTextsInScript();
  connect(form_, &TMainForm::Changed, this, &ChartWindow::ShowTitle);

  // Without a screen this size still opens the full square: min(940, 940 - 40) = 900.
  QSize available(layout::kSide + kFrameAllowance, layout::kSide + kFrameAllowance);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    available = screen->availableGeometry().size();
  }
  const int side = OpeningSide(available);
  resize(side, side);
}

int ChartWindow::OpeningSide(const QSize& available) {
  // A 1366 × 768 area gives min(1366, 728) = 728; the lower bound of 1 keeps the side positive on
  // a tiny area.
  const int room = std::min(available.width(), available.height() - kFrameAllowance);
  return std::clamp(room, 1, layout::kSide);
}

double ChartWindow::ScaleFor(const QSize& viewport) {
  // The shorter side decides, so the whole square stays visible: 1200 × 600 gives 600 / 900, about
  // 0.67. The cast avoids an integer division.
  return std::min(viewport.width(), viewport.height()) / double(layout::kSide);
}

QAction* ChartWindow::AddMenuAction(const QString& text, const QKeySequence& shortcut,
                                    std::function<void()> onTriggered) {
  auto* action = new QAction(this);
  action->setProperty(kSimplifiedText, text);
  action->setText(Text(text.toStdString()));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  // The menu is where the shortcuts are learnt: shown even where the platform's theme hides
  // shortcuts in context menus.
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this, [run = std::move(onTriggered)] { run(); });
  // Adding the action to the window as well lets its shortcut work while the menu is closed, and
  // puts it in actions(), which ShowTextsInScript walks.
  addAction(action);
  menu_->addAction(action);
  return action;
}

void ChartWindow::AddMenuSeparator() {
  menu_->addSeparator();
}

void ChartWindow::SetChoices(const WindowChoices& choices) {
  QSettings settings;
  SaveWindowChoices(settings, choices);
  // Compared before the form takes the choices, after which both scripts would be equal. The texts
  // are redone afterwards because Text reads the script from the form.
  const bool newScript = choices.script != form_->Choices().script;
  form_->SetChoices(choices);
  if (newScript) {
    UseToolkitTexts(choices.script);
    ShowTextsInScript();
  }
}

QString ChartWindow::Text(std::string_view simplified) const {
  return WindowText(simplified, Choices().script);
}

void ChartWindow::ShowTitle() {
  setWindowTitle(Text(WindowTitle(form_->ShownBirth(), form_->Choices().birth)));
}

void ChartWindow::ShowTextsInScript() {
  ShowTitle();
  for (QAction* action : actions()) {
    const QVariant simplified = action->property(kSimplifiedText);
    // Converted from the stored Simplified text each time, not from the text shown, so repeated
    // switches lose nothing.
    if (simplified.isValid()) action->setText(Text(simplified.toString().toStdString()));
  }
}

void ChartWindow::ReadWithChoices(const WindowChoices& choices) {
  QSettings settings;
  // Stored before the inputs are read, so the choices are kept even if the form refuses the
  // reading.
  SaveWindowChoices(settings, choices);
  form_->ReadWithChoices(choices);
}

void ChartWindow::ReadWithBirth(const BirthChoice& birth) {
  form_->ReadWithBirth(birth);
}

ChartScene ChartWindow::SavedScene() const {
  return form_->Scene();
}

ChartDrawOptions ChartWindow::SavedOptions() const {
  ChartDrawOptions options = WindowDrawOptions(form_->Choices());
  options.panelAsValues = true;
  options.background = form_->palette().window().color();
  options.fill = form_->palette().base().color();
  options.font = form_->font();
  options.fontChosen = true;
  return options;
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  const double scale = ScaleFor(viewport()->size());
  // Replaces the previous transform, so successive resizes do not multiply their scales.
  setTransform(QTransform::fromScale(scale, scale));
}

void ChartWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The year edit and the spinners keep their own menus (cut, copy, paste …); everywhere
  // else, round the square included, the window's menu opens.
  const QPoint inForm = mapToScene(event->pos()).toPoint();
  // The mapping has undone the scale: at half size, a click at (100, 50) is looked up at (200,
  // 100).
  const QWidget* under = form_->rect().contains(inForm) ? form_->childAt(inForm) : nullptr;
  const auto ownMenu = [](const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
  };
  // childAt returns the innermost widget, which may be a part of a spinner, so its parent is
  // tested too.
  if (under != nullptr && (ownMenu(under) || ownMenu(under->parentWidget()))) {
    QGraphicsView::contextMenuEvent(event);
    return;
  }
  // popup returns at once; the chosen entry runs later through its triggered signal.
  menu_->popup(event->globalPos());
  event->accept();
}

}  // namespace yaoyuan
