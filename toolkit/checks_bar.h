#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "formats/format.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace toolkit {

// What the checks found in the file read or about to be saved, above the window's controls.
// A single finding shows whole, with a link that goes to its field. Several show as a summary
// (how many errors and warnings) over a list the user opens, each finding whole in it, the
// list no taller than about a third of the window. Where the file looks like another kind, the
// link that opens it in that kind's editor comes first. It never stops the user; it is hidden
// while it has nothing to say.
class ChecksBar : public QFrame {
  Q_OBJECT

 public:
  explicit ChecksBar(QWidget* parent);

  // The findings to show; `offer`, where not empty, is the text of a link that opens the file
  // in the editor of the kind it looks like.
  void Show(const std::vector<formats::Finding>& findings, const QString& offer = {});

  // The summary line, as a screen reader reads it: the offer, then the finding where there is
  // one, else how many errors and warnings there are.
  QString Summary() const;
  // Each finding's line in the list (or the one finding of the summary), as a screen reader
  // reads it: its sentence, then "Go to the field" where it has one.
  QStringList Lines() const;

  // Opens or closes the list of findings, as its button does.
  void OpenList(bool open);
  bool ListOpen() const { return list_open_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Called with a finding's field key when the user follows its link.
  std::function<void(const std::string& key)> on_field;
  // Called when the user follows the link of the offer.
  std::function<void()> on_offer;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The list's height: its rows, at most about a third of the window's height.
  int ListHeight(int width) const;
  void FitList();

  QLabel* icon_ = nullptr;
  QLabel* summary_ = nullptr;
  QToolButton* toggle_ = nullptr;
  QScrollArea* list_ = nullptr;
  QWidget* rows_ = nullptr;  // the findings, made anew when what they say changes
  QVBoxLayout* rows_layout_ = nullptr;
  std::vector<QLabel*> lines_;
  QStringList said_;  // what the bar says, to tell a change
  bool list_open_ = false;
  bool has_list_ = false;
};

}  // namespace toolkit
