/*
 * Holds the fixed geometry and styling of the calculator window's controls as one constant table
 * and hands it out as a read-only view. Each row pairs a control's id with its kind, rectangle,
 * caption, font and colour; nothing here creates a widget. The named colours and the alignment
 * come first because the rows copy them as the table is initialised.
 */
#include "ui/MainWndLayout.h"

#include "ui/Version.h"

using calculator::Control;
using Kind = LayoutRow::Kind;
using Face = LayoutRow::Face;

namespace {

// Centres both ways. Rows that omit it keep LayoutRow's default, left and vertically centred, so
// the "df", "N" and "D" captions start at their rectangle's left edge.
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
// Fixed text colours, given to labels and text fields only. Group boxes and buttons set none and
// so keep the palette's text colour.
const QColor kBlack(0, 0, 0);
const QColor kResultRed(200, 0, 0);
const QColor kTailGrey(119, 119, 119);
const QColor kCreditRed(162, 0, 2);

// Designated initialisers must follow LayoutRow's member order; a member left out takes its
// default, such as 12 points. Rectangles are left, top, width, height in window coordinates:
// df1Edit at (245, 186) inside dfBox at (224, 160) lies at (21, 26) within the box. Row order
// matters where neighbours overlap: pEdit covers y 231 to 250 and TailText starts at 249, so the
// later TailText lies on top in those two pixel rows.
const LayoutRow kLayout[] = {
    {.id = Control::dfBox, .kind = Kind::GroupBox, .rect = {224, 160, 106, 106}, .face = Face::System},
    {.id = Control::df1Edit, .kind = Kind::TextField, .rect = {245, 186, 62, 20},
     .face = Face::Courier, .color = kBlack, .alignment = kCentred},
    {.id = Control::df2Edit, .kind = Kind::TextField, .rect = {245, 231, 62, 20},
     .face = Face::Courier, .color = kBlack, .alignment = kCentred},
    {.id = Control::df1Text, .kind = Kind::Label, .rect = {281, 171, 20, 16}, .text = "df",
     .face = Face::System, .color = kBlack},
    {.id = Control::df2Text, .kind = Kind::Label, .rect = {281, 216, 20, 16}, .text = "df",
     .face = Face::System, .color = kBlack},
    {.id = Control::Ntext, .kind = Kind::Label, .rect = {257, 171, 17, 16}, .text = "N",
     .face = Face::System, .color = kBlack},
    {.id = Control::Dtext, .kind = Kind::Label, .rect = {257, 216, 20, 16}, .text = "D",
     .face = Face::System, .color = kBlack},

    {.id = Control::testBox, .kind = Kind::GroupBox, .rect = {73, 146, 106, 120}, .text = "Test Statistic",
     .face = Face::System, .bold = true},
    {.id = Control::ZBtn, .kind = Kind::RadioButton, .rect = {78, 164, 42, 20}, .text = "Z", .face = Face::System},
    {.id = Control::TBtn, .kind = Kind::RadioButton, .rect = {78, 188, 42, 20}, .text = "t", .face = Face::System},
    {.id = Control::FBtn, .kind = Kind::RadioButton, .rect = {78, 213, 42, 20}, .text = "F", .face = Face::System},
    {.id = Control::XBtn, .kind = Kind::RadioButton, .rect = {78, 238, 95, 20}, .text = "Chi-Square",
     .face = Face::System},

    {.id = Control::CalcBtn, .kind = Kind::PushButton, .rect = {50, 350, 100, 30}, .text = "Calculate",
     .face = Face::System},
    {.id = Control::ClearBtn, .kind = Kind::PushButton, .rect = {450, 350, 100, 30}, .text = "Clear",
     .face = Face::System},

    {.id = Control::Canvas1, .kind = Kind::Canvas, .rect = {139, 0, 416, 48}},
    {.id = Control::Canvas2, .kind = Kind::Canvas, .rect = {289, 346, 30, 32}},
    {.id = Control::Canvas3, .kind = Kind::Canvas, .rect = {10, 9, 110, 66}},

    {.id = Control::StaticText1, .kind = Kind::Label, .rect = {473, 168, 61, 20},
     .text = "Value", .face = Face::System, .bold = true, .color = kBlack, .alignment = kCentred},
    {.id = Control::zEdit, .kind = Kind::TextField, .rect = {471, 186, 62, 20},
     .face = Face::System, .color = kBlack, .alignment = kCentred},
    {.id = Control::pText, .kind = Kind::Label, .rect = {470, 211, 60, 20}, .text = "p",
     .face = Face::System, .bold = true, .italic = true, .color = kBlack, .alignment = kCentred},
    {.id = Control::pEdit, .kind = Kind::ResultField, .rect = {469, 231, 62, 20},
     .face = Face::System, .color = kResultRed, .alignment = kCentred},
    {.id = Control::TailText, .kind = Kind::Label, .rect = {464, 249, 72, 20},
     .text = "two-tailed", .face = Face::System, .points = 11, .color = kTailGrey, .alignment = kCentred},

    {.id = Control::Separator1, .kind = Kind::Separator, .rect = {10, 79, 580, 4}},
    {.id = Control::Label1, .kind = Kind::Label, .rect = {151, 55, 399, 20},
     .text = "Designed and written by " SUMORA_HOLDER, .face = Face::System, .points = 10,
     .color = kCreditRed, .alignment = kCentred},
};

}  // namespace

// The span owns nothing; it points into the static table, so callers may keep it while the program
// runs.
std::span<const LayoutRow> mainWndLayout() { return kLayout; }
