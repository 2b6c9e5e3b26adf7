#pragma once

#include <vector>

#include "formats/format.h"

class QWidget;

namespace toolkit {

class Binder;

// The controls of a kind's fields, made from its description and tied to the document by
// `binder`, so that a field added to a kind shows at once: check boxes and radio buttons in
// the frames of their groups (GroupBox1 on, in the order the kind lists its groups), the
// frames in columns, or one under another where the kind has no groups; then a row for each
// slider (its caption, the slider, the level as stored) and each line edit. Tab follows the
// editor's order. Lays `parent` out; each control takes its field's object name.
void BuildFieldForm(QWidget* parent, const formats::KindDescription& kind,
                    const std::vector<formats::Field>& fields, Binder& binder);

}  // namespace toolkit
