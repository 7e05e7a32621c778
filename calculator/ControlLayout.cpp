/*
 * Holds the drawing data of the window's controls in one constant table, built at compile time and
 * never changed. controlLayout hands out the whole table for walking in creation order, and
 * layoutOf picks one row by using the Control value as its index. That lookup depends on row order
 * and row count, which the two static_asserts below the table enforce.
 */
#include "calculator/ControlLayout.h"

#include <cstddef>

#include "calculator/TableOrder.h"
#include "calculator/Version.h"

namespace calculator {
namespace {

using C = Control;
using Kind = ControlLayout::Kind;
using Face = ControlLayout::Face;
using Alignment = ControlLayout::Alignment;
using Rgb = ControlLayout::Rgb;

constexpr Alignment kCentred = Alignment::Centre;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kResultRed{200, 0, 0};
// Its contrast on white is about 4.48, just short of kReadableContrast, so readableOnWhite takes
// it one step down to 118, 118, 118 (about 4.54).
constexpr Rgb kTailGrey{119, 119, 119};
// The credit line under the title; the splash's (WindowShape.h) is a darker
// red.
constexpr Rgb kCreditRed{162, 0, 2};

// Places count from the content area even inside a group box: df1Edit at 245, 186 lies 21 right of
// and 26 below the corner of dfBox at 224, 160. Row order decides overlaps: pEdit ends at 251 and
// TailText starts at 249, so the later TailText lies on top. Fields left out of a row take the
// defaults of ControlLayout.
constexpr ControlLayout kLayout[] = {
    {.id = C::dfBox, .kind = Kind::GroupBox, .rect = {224, 160, 106, 106}, .face = Face::System},
    {.id = C::df1Edit, .kind = Kind::TextField, .rect = {245, 186, 62, 20},
     .face = Face::Courier, .color = kBlack, .alignment = kCentred},
    {.id = C::df2Edit, .kind = Kind::TextField, .rect = {245, 231, 62, 20},
     .face = Face::Courier, .color = kBlack, .alignment = kCentred},
    {.id = C::df1Text, .kind = Kind::Label, .rect = {281, 171, 20, 16}, .text = "df",
     .face = Face::System, .color = kBlack},
    {.id = C::df2Text, .kind = Kind::Label, .rect = {281, 216, 20, 16}, .text = "df",
     .face = Face::System, .color = kBlack},
    {.id = C::Ntext, .kind = Kind::Label, .rect = {257, 171, 17, 16}, .text = "N",
     .face = Face::System, .color = kBlack},
    {.id = C::Dtext, .kind = Kind::Label, .rect = {257, 216, 20, 16}, .text = "D",
     .face = Face::System, .color = kBlack},

    {.id = C::testBox, .kind = Kind::GroupBox, .rect = {73, 146, 106, 120}, .text = "Test Statistic",
     .face = Face::System, .bold = true},
    {.id = C::ZBtn, .kind = Kind::RadioButton, .rect = {78, 164, 42, 20}, .text = "Z", .face = Face::System},
    {.id = C::TBtn, .kind = Kind::RadioButton, .rect = {78, 188, 42, 20}, .text = "t", .face = Face::System},
    {.id = C::FBtn, .kind = Kind::RadioButton, .rect = {78, 213, 42, 20}, .text = "F", .face = Face::System},
    {.id = C::XBtn, .kind = Kind::RadioButton, .rect = {78, 238, 95, 20}, .text = "Chi-Square",
     .face = Face::System},

    {.id = C::CalcBtn, .kind = Kind::PushButton, .rect = {50, 350, 100, 30}, .text = "Calculate",
     .face = Face::System},
    {.id = C::ClearBtn, .kind = Kind::PushButton, .rect = {450, 350, 100, 30}, .text = "Clear",
     .face = Face::System},

    {.id = C::Canvas1, .kind = Kind::Canvas, .rect = {139, 0, 416, 48}, .picture = "SumoraTitle"},
    {.id = C::Canvas2, .kind = Kind::Canvas, .rect = {289, 346, 30, 32}, .picture = "q36"},
    {.id = C::Canvas3, .kind = Kind::Canvas, .rect = {10, 9, 110, 66}, .picture = "Curve"},

    {.id = C::StaticText1, .kind = Kind::Label, .rect = {473, 168, 61, 20},
     .text = "Value", .face = Face::System, .bold = true, .color = kBlack, .alignment = kCentred},
    {.id = C::zEdit, .kind = Kind::TextField, .rect = {471, 186, 62, 20},
     .face = Face::System, .color = kBlack, .alignment = kCentred},
    {.id = C::pText, .kind = Kind::Label, .rect = {470, 211, 60, 20}, .text = "p",
     .face = Face::System, .bold = true, .italic = true, .color = kBlack, .alignment = kCentred},
    {.id = C::pEdit, .kind = Kind::ResultField, .rect = {469, 231, 62, 20},
     .face = Face::System, .color = kResultRed, .alignment = kCentred},
    {.id = C::TailText, .kind = Kind::Label, .rect = {464, 249, 72, 20},
     .text = "two-tailed", .face = Face::System, .points = 11, .color = kTailGrey, .alignment = kCentred},

    {.id = C::Separator1, .kind = Kind::Separator, .rect = {10, 79, 580, 4}},
    {.id = C::Label1, .kind = Kind::Label, .rect = {151, 55, 399, 20},
     .text = "Designed and written by " SUMORA_HOLDER, .face = Face::System, .points = 10,
     .color = kCreditRed, .alignment = kCentred},
};

// The array takes its length from its rows, so a missing row would otherwise let layoutOf read
// past the end.
static_assert(std::size(kLayout) == kControlCount, "one row per control");

// Two swapped rows would give each control the other's place and caption.
static_assert(inKeyOrder(kLayout, &ControlLayout::id), "the rows follow the order of Control");

}  // namespace

// The span refers to static storage and stays valid for the whole run.
std::span<const ControlLayout> controlLayout() { return kLayout; }

// There is no range check: the argument must be one of the enumerators.
const ControlLayout& layoutOf(Control control) { return kLayout[static_cast<std::size_t>(control)]; }

}  // namespace calculator
