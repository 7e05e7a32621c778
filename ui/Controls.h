#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

#include "calculator/Control.h"

// The calculator window's controls, indexed by calculator::Control, filled
// in as the window makes them.
using Controls = std::array<QWidget*, calculator::kControlCount>;

// The control as the kind the layout made it; asserts that it is one.
template <class Widget>
Widget* controlAs(const Controls& controls, calculator::Control id) {
  auto* widget = qobject_cast<Widget*>(controls[static_cast<std::size_t>(id)]);
  Q_ASSERT_X(widget != nullptr, "controlAs", "the control is of another kind");
  return widget;
}
