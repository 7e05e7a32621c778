#pragma once

#include <span>

#include "ui/LayoutRow.h"

// The calculator window's 24 controls, in creation order: every group box
// precedes its contents, and the order is the stacking order.
std::span<const LayoutRow> mainWndLayout();
