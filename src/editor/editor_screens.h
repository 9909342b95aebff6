// Editor screens: draw callbacks for the editor's menu, welcome, about and
// file-directory screens, a framed panel and a blank background, and a
// centred welcome panel drawn straight onto the window. Nothing in the
// running program installs them; each works on any Element. Texts and
// rectangles are relative to the Element (w and h are its size).
#pragma once

class Element;

// The menu columns and the map info panel of the Element's "DUNGEON" and
// "MAP" (the picture tables are loaded on the first call of the process).
bool DrawMenuScreen(Element* element);
bool DrawFramedPanel(Element* element);
bool DrawWelcomeScreen(Element* element);
bool DrawBlankScreen(Element* element);
// The Dungeon Master PC dungeon files: the "*.dat" files of the folder
// "gamedata/dm1/pc", listed without changing the working directory.
bool DrawFileDirectoryScreen(Element* element);
bool DrawAboutScreen(Element* element);
// Reads the variable "DUNGEON"; draws nothing. True.
bool ReadDungeonVariable(Element* element);
// A 448 x 272 panel centred in the window (320 x 240 before the graphics
// service is initialised). True.
bool DrawWelcomePanel();
// Format "Quandrel %d.%d.%s Core %d (%s)" or "Test" into a local buffer.
bool FormatVersionText();
bool FormatTestText();

// Whether the menu screen has loaded the picture tables in this process.
bool EditorScreens_PicturesLoaded();
