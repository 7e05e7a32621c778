#pragma once

#include <QSize>
#include <span>

#include "ui/LayoutRow.h"

// The white content area below the menu bar, in which the controls lie.
inline constexpr QSize kMainWndContentSize(600, 400);

// The calculator window's 24 controls, in creation order: every group box
// precedes its contents, and the order is the stacking order.
std::span<const LayoutRow> mainWndLayout();
