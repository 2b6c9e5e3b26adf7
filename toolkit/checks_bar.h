#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "formats/format.h"

class QLabel;

namespace toolkit {

// What the checks found in the file read or about to be saved, above the window's controls:
// an icon and a line for each finding, with a link that goes to the field it is about, and
// where the file looks like another kind, a link that opens it in that kind's editor. It
// never stops the user; it is hidden while it has nothing to say.
class ChecksBar : public QFrame {
  Q_OBJECT

 public:
  explicit ChecksBar(QWidget* parent);

  // The findings to show; `offer`, where not empty, is the text of a link that opens the file
  // in the editor of the kind it looks like.
  void Show(const std::vector<formats::Finding>& findings, const QString& offer = {});
  // The lines shown, as a screen reader reads them.
  QStringList Lines() const;

  // Called with a finding's field key when the user follows its link.
  std::function<void(const std::string& key)> on_field;
  // Called when the user follows the link of the offer.
  std::function<void()> on_offer;

 private:
  QWidget* body_ = nullptr;  // the lines, made anew when what they say changes
  std::vector<QLabel*> labels_;
  QStringList said_;  // what the lines say, to tell a change
};

}  // namespace toolkit
