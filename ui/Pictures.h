#pragma once

#include <QPixmap>
#include <QString>
#include <string_view>

// The program's pictures, each loaded by file name from the application's
// resource folder on first use and kept for the rest of the run: every later
// call returns the same picture. A load that yields nothing returns a null
// picture and is tried again on the next call. On screens with a device
// pixel ratio above 1 the "@2x" file is preferred.
const QPixmap& Curve();          // Curve.png, a bell curve with shaded tails
const QPixmap& q36();            // q36.png, the information button
const QPixmap& SumoraTitle();    // SumoraTitle.png, the program's name
const QPixmap& SumoraSmTitle();  // SumoraSmTitle.png, the same, smaller

// The picture of that name ("Curve"), as a layout names it; a null picture
// for a name that is none of the four.
const QPixmap& pictureNamed(std::string_view name);

// Where the pictures are looked for: "resources" next to the executable in
// the build tree, else the installed share folder beside its bin folder.
QString resourceFolder();
