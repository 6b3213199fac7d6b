// SPDX-License-Identifier: MIT
// 出生时间与地点…: minutes, time zone, longitude, solar-time mode, which of a repeated reading and
// the 子 hour's day, for the birth in the input panel. The choice is kept in the settings and
// named in the centre text while it is in force. A zone or a longitude that is wrong in itself
// is refused in the dialog with the reason; a reading the choice cannot place (skipped or
// repeated by the zone's clocks) is refused in the window's red message, as a bad date is.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_choices.hpp"
#include "place/place_table.hpp"
#include "text/script.hpp"

class QComboBox;
class QStringListModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace yaoyuan {

class ChartWindow;

class BirthDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts at the choice in force; its texts are in the script given. With a place table the
  // dialog has a birthplace field that completes as one types (乌鲁 → 乌鲁木齐 新疆 · 中国)
  // and fills the longitude and the zone (both still editable); the place is not kept.
  explicit BirthDialog(const BirthChoice& start, text::Script script = text::Script::kHans,
                       QWidget* parent = nullptr, const place::PlaceTable* places = nullptr);

  QLineEdit* place = nullptr;      // the birthplace; nullptr without a place table
  QSpinBox* minute = nullptr;      // −1: the whole hour (shown as 整点)
  QComboBox* zone = nullptr;       // editable, searchable; empty: Beijing civil time
  QLineEdit* longitude = nullptr;  // empty: no longitude
  QComboBox* solarTime = nullptr;  // 真太阳时 | 平太阳时 (with a longitude)
  QComboBox* fold = nullptr;       // none | the earlier | the later (with a zone)
  QComboBox* zi = nullptr;         // the 子 hour on its civil date | the day turns at 23:00
  QLabel* reason = nullptr;        // red, empty while there is nothing to refuse
  QPushButton* ok = nullptr;
  QPushButton* plain = nullptr;  // back to nothing chosen

  // The choice as the controls hold it, and once OK accepted it.
  BirthChoice Current() const;
  const BirthChoice& Chosen() const { return chosen_; }

 private:
  void Show(const BirthChoice& choice);
  void TryAccept();
  // Shows the refusal, the dialog grown to hold it.
  void ShowReason(const QString& text);
  // A Simplified text of the dialog in its script.
  QString Tr(std::string_view simplified) const;
  // The places the birthplace field offers for what it holds, and the one chosen.
  void OfferPlaces(const QString& typed);
  void TakePlace(const QString& entry);
  text::Script script_;
  BirthChoice chosen_;
  const place::PlaceTable* places_ = nullptr;
  QStringListModel* offered_ = nullptr;
  std::vector<place::Place> offeredPlaces_;
  // The place whose zone and longitude the fields were given, while they still hold them.
  struct TakenPlace {
    std::string name;
    long id = 0;
    std::string zone, longitude;
  };
  std::optional<TakenPlace> taken_;
};

// The place table beside the window program (the build tree) or where it is installed relative
// to it (share/yaoyuan/); nullptr when there is none. Opened once.
const place::PlaceTable* WindowPlaceTable();

// Adds 出生时间与地点… (Ctrl+B) to the window's menu: the choice accepted is kept and the input
// panel is read under it, as OK reads it. And 恢复北京时间 (Ctrl+Shift+B), enabled while the
// chart shown or the next is read as more than Beijing civil time: the choice is cleared and
// the panel read again.
void AddBirthAction(ChartWindow& window);

}  // namespace yaoyuan
