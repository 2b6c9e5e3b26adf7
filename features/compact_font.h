#pragma once

class QWidget;

namespace features {

// The controls of these windows stand at fixed pixel positions, sized for a narrow 8-point
// face; at the usual desktop font several captions would be cut off.
void UseCompactFont(QWidget* widget);

}  // namespace features
