// Images of the toolbar buttons: the style's standard ones where it has them, small
// drawn ones for the rest and for the environment's own four Run buttons.
#pragma once

#include "actions.h"

#include <QIcon>

class QStyle;

namespace bittern {

QIcon tool_icon(ToolImage image, const QStyle *style);
/// The program's icon.
QIcon application_icon();

} // namespace bittern
