#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QtGlobal>
#include <thread>

#include "content/program_font.h"

class QLabel;
class QWidget;

namespace lindenmere::look {

// Layouts are designed in twips; 15 twips make one pixel at 96 dots per inch.
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}
inline QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The program's colours.
inline const QColor kBlack(0, 0, 0);
inline const QColor kStripBlue(33, 48, 92);
inline const QColor kPanelGrey(34, 37, 38);
inline const QColor kHeadingBlue(192, 192, 255);
inline const QColor kValueCream(255, 224, 192);
inline const QColor kBrightGreen(0, 255, 0);
inline const QColor kTextOrange(255, 192, 128);
inline const QColor kLabelGreen(128, 255, 128);
inline const QColor kButtonGrey(128, 128, 128);
inline const QColor kReportPaper(170, 185, 225);  // the report's page on screen
inline const QColor kWhite(255, 255, 255);
inline const QColor kNavy(0, 0, 128);
inline const QColor kInviteBlue(0, 0, 192);
inline const QColor kYellow(255, 255, 0);

// The program's text font, shared with the report.
using content::FontFamily;
using content::ProgramFont;

// Sets one colour of a widget's palette, leaving the others as they are.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Styles `window` and every control in it that its form gives a "role" property (a string
// property in the .ui file, named for what the control is: "heading", "value", "button", "link",
// ...), by that role's entry in the table of roles in look.cpp: its font, its colours, whether it
// fills its own background and whether it has a thin edge. Every window styles its controls this
// way, so a colour or a font is changed in that one table. A control without the property, or
// with a role not in the table, keeps the look its form gives it. Call once, after the form is
// set up and before anything measures the texts.
void StyleByRole(QWidget& window);

// Narrows the letters of a one-line label just enough that its caption takes at most `width`
// pixels. The forms were laid out for a font narrower than the one drawn here; a link that would
// run out of its window or frame at its designed place is kept whole there instead.
void NarrowToFit(QLabel& label, int width);

// Moves a window, its frame included, to the middle of the screen it is on. A window not yet on
// the screen has no frame yet: it is placed by the frame of the program's other windows and
// moved once more as soon as the window manager has framed it, if its frame differs.
void CentreOnScreen(QWidget& window);

// Gives back the picture memory of a hidden window (its backing store, as large as the window)
// while it stays hidden; showing it again paints it afresh into a new one. A hidden window keeps
// its own otherwise, so each window the program has shown would add to its memory for good.
void ReleaseHiddenPicture(QWidget& window);

// The program icon in every size it was drawn in, each size decoded when it is first drawn;
// every window carries it. The window system is offered the sizes up to 48 pixels.
QIcon ProgramIcon();

// Starts reading the system's font configuration on a helper thread, before the application
// object exists. The first text measured needs it, and reading it (dozens of configuration
// files) takes about as long as connecting to the display, which the main thread does meanwhile.
// The returned thread is joined when it goes out of scope.
std::jthread PreloadFontConfiguration();

// Maps the design families to the installed one and makes it the application's font (8.25 pt,
// the windows' default), and draws the controls in the classic Windows style unless the user
// chose a style with QT_STYLE_OVERRIDE or with -style on the command line (`styleChosen`). The
// windows are fixed-size forms laid out for that style's metrics, and it draws them at a fraction
// of the cost of the shaded default style. Call once, after the application object exists.
void InstallProgramLook(bool styleChosen = false);

// Whether the command line names a style (-style NAME or -style=NAME). Read before the
// application object takes the option out of the arguments.
bool StyleChosenOnCommandLine(int argc, char** argv);

}  // namespace lindenmere::look
